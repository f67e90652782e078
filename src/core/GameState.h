/*
 * Defines the game's state, scoring and acceleration choices with explicit numbers, which the enum
 * registrations in GameManager.cpp repeat.
 */
#pragma once

namespace ghast {

enum class GameState { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };
enum class ScoreMode { Distance = 0, Obstacle = 1 };
enum class AccelerationMode { Distance = 0, Obstacle = 1 };

const char* GameStateName(GameState state);

}  // namespace ghast
