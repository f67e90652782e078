#pragma once

#include "core/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

// The game state of the scene being played, announced on every change. A newer manager
// replaces an older one (the older one's object is destroyed). It also carries the runner's
// tuning values, which the runner reads.
class GameManager : public Behaviour {
 public:
  static GameManager* Instance() { return instance_.get(); }
  // (new state, previous state); raised inside the change, in subscription order.
  static inline Event<GameState, GameState> GameStateChanged;
  // Set by RestartGame, consumed by PrepareGame in the reloaded scene.
  static bool& isRestart();
  // Games ended since launch.
  static int GameCount();

  int targetFrameRate = 30;
  GameState _gameState = GameState::Prepare;
  ScoreMode _scoreMode = ScoreMode::Distance;
  float _distanceGetScore = 1.0f;
  int _plusScore = 1;
  AccelerationMode _accelMode = AccelerationMode::Distance;
  float accelIndex = 0.1f;
  Vector3 startPlayerPosition{0.0f};
  float minMoveSpeed = 3.0f;
  float maxMoveSpeed = 10.0f;
  float coinFrequency = 0.1f;
  // The runner's player, when this scene has one.
  Ref<Behaviour> playerController;

  GameState gameState() const { return _gameState; }
  void SetGameState(GameState state);
  ScoreMode scoreMode() const { return _scoreMode; }
  float DistanceGetScore() const { return _distanceGetScore; }
  int PlusScore() const { return _plusScore; }
  AccelerationMode AccelMode() const { return _accelMode; }

  void PrepareGame();
  // The state becomes Playing at the end of the current frame, not inside the call.
  void StartGame();
  void GameOver();
  void PlayerController_PlayerDied() { GameOver(); }
  // Reloads the active scene by name after `delay` seconds of game time.
  void RestartGame(float delay);
  void HidePlayer();
  void ShowPlayer();
  void CreateNewCharacter(int curChar);

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;

 private:
  struct Statics {
    bool isRestart = false;
    int gameCount = 0;
  };
  static inline Ref<GameManager> instance_;

  Routine StartGameAtEndOfFrame();
  Routine ReloadAfter(float delay);
};

}  // namespace ghast
