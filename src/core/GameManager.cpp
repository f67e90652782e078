/*
 * Drives the game state of a scene and announces each change. State changes made here go through
 * SetGameState; starting is put off to the end of the frame by a routine. A restart sets a flag,
 * waits, and reloads the active scene, where PrepareGame finds the flag and starts play without a
 * separate StartGame call. The flag and the count of ended games live in the world's statics, not
 * in the component, so they outlast the manager that set them.
 */
#include "core/GameManager.h"

#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::PreGameOver: return "PreGameOver";
    case GameState::GameOver: return "GameOver";
  }
  // Reached only by a value outside the enumerators, such as 5 cast to GameState. With no default
  // case, compilers can warn when a new enumerator is not handled.
  return "?";
}

// Returns a reference, so callers both read and assign the flag through it. A current world is a
// precondition here and in GameCount.
bool& GameManager::isRestart() { return World::Current()->Statics<Statics>().isRestart; }
int GameManager::GameCount() { return World::Current()->Statics<Statics>().gameCount; }

// The newest manager wins, unlike AudioManager and CoinManager, where the first one stays. The
// older manager's whole scene object goes, not just the component.
void GameManager::OnCreate() {
  if (GameManager* older = instance_.get(); older && older != this)
    world().DestroyNow(&older->sceneObject());
  instance_ = this;
}

void GameManager::OnDestroy() {
  // Clears the pointer only if it still names this manager; an older one destroyed after its
  // replacement took over must not unregister the newer one.
  if (instance_.get() == this) instance_.Reset();
}

void GameManager::Start() { world().time().SetTargetFrameRate(targetFrameRate); }

void GameManager::SetGameState(GameState state) {
  // Setting the current state again raises nothing, so listeners see real transitions only.
  if (state == _gameState) return;
  const GameState previous = _gameState;
  // Stored before the event is raised: a listener that calls gameState() reads the new state, and
  // the old one reaches it only as the second argument.
  _gameState = state;
  GameStateChanged.Raise(state, previous);
}

void GameManager::PrepareGame() {
  // A manager still in its default Prepare state announces nothing here; one coming from GameOver
  // raises (Prepare, GameOver).
  SetGameState(GameState::Prepare);
  if (isRestart()) {
    // Cleared as it is used, so one restart skips the wait for StartGame once and the next
    // PrepareGame stays in Prepare.
    isRestart() = false;
    StartRoutine(StartGameAtEndOfFrame());
  }
}

void GameManager::StartGame() { StartRoutine(StartGameAtEndOfFrame()); }

Routine GameManager::StartGameAtEndOfFrame() {
  co_await EndOfFrame();
  SetGameState(GameState::Playing);
}

void GameManager::GameOver() {
  SetGameState(GameState::GameOver);
  // Counted after the announcement: listeners to the first game over still read a GameCount of 0.
  ++world().Statics<Statics>().gameCount;
}

void GameManager::RestartGame(float delay) {
  // Set before the wait begins, so a PrepareGame call during the delay would already consume it.
  isRestart() = true;
  StartRoutine(ReloadAfter(delay));
}

Routine GameManager::ReloadAfter(float delay) {
  co_await Wait(delay);
  // The active scene is looked up after the delay, so the one reloaded is whichever is active
  // then, not when RestartGame was called.
  SceneManager& scenes = SceneManager::Of(world());
  scenes.LoadScene(scenes.GetActiveScene().name(), LoadSceneMode::Single);
}

// Deactivates the player's object but keeps the reference, which ShowPlayer needs to bring it
// back. Without a player both do nothing.
void GameManager::HidePlayer() {
  if (Behaviour* p = playerController.get()) p->sceneObject().SetActive(false);
}

void GameManager::ShowPlayer() {
  if (Behaviour* p = playerController.get()) p->sceneObject().SetActive(true);
}

void GameManager::CreateNewCharacter(int curChar) {
  if (Behaviour* p = playerController.get()) {
    world().Destroy(&p->sceneObject());
    playerController.Reset();
  }
  // The runner's character list arrives with the runner; until then there is nothing to make.
  Log::Warning("GameManager: no runner character list in this scene; character " +
               std::to_string(curChar) + " was not created");
}

// These names and numbers repeat the enumerators in GameState.h by hand; a change there has to be
// made here and in GameStateName too.
GHAST_REGISTER_ENUM(GameState, {{"Prepare", 0}, {"Playing", 1}, {"Paused", 2},
                                {"PreGameOver", 3}, {"GameOver", 4}});
GHAST_REGISTER_ENUM(ScoreMode, {{"Distance", 0}, {"Obstacle", 1}});
GHAST_REGISTER_ENUM(AccelerationMode, {{"Distance", 0}, {"Obstacle", 1}});

GHAST_REGISTER_COMPONENT(GameManager) {
  type.Field("targetFrameRate", &GameManager::targetFrameRate);
  type.Field("_gameState", &GameManager::_gameState);
  type.Field("_scoreMode", &GameManager::_scoreMode);
  type.Field("_distanceGetScore", &GameManager::_distanceGetScore);
  type.Field("_plusScore", &GameManager::_plusScore);
  type.Field("_accelMode", &GameManager::_accelMode);
  type.Field("accelIndex", &GameManager::accelIndex);
  type.Field("startPlayerPosition", &GameManager::startPlayerPosition);
  type.Field("minMoveSpeed", &GameManager::minMoveSpeed);
  type.Field("maxMoveSpeed", &GameManager::maxMoveSpeed);
  type.Field("coinFrequency", &GameManager::coinFrequency);
  type.Field("playerController", &GameManager::playerController);
  type.Method("PrepareGame", &GameManager::PrepareGame);
  type.Method("StartGame", &GameManager::StartGame);
  type.Method("GameOver", &GameManager::GameOver);
  type.Method("PlayerController_PlayerDied", &GameManager::PlayerController_PlayerDied);
  type.Method("RestartGame", &GameManager::RestartGame);
  type.Method("HidePlayer", &GameManager::HidePlayer);
  type.Method("ShowPlayer", &GameManager::ShowPlayer);
  type.Method("CreateNewCharacter", &GameManager::CreateNewCharacter);
}

}  // namespace ghast
