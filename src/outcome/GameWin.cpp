/*
 * Runs the end of a won level: OnCreate resolves the references, EnableGameWin hides the HUD,
 * starts the fade, blurs the camera and pays the reward, and Update stores the result. The
 * isGameWin flag links the last two, since Update does nothing until it is set. Each reference is
 * checked before use, so a missing screen or wallet skips only its own step.
 */
#include "outcome/GameWin.h"

#include <string>

#include "core/CoinManager.h"
#include "outcome/ScreenFade.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scenes/SceneManager.h"
#include "player/CameraController.h"
#include "player/gc_PlayerHealthManager.h"

namespace ghast {

// As for the game-over handler: named fields are kept, the rest is found in the level.
void GameWin::OnCreate() {
  Instance = this;
  GameWinUI = ScreenFade::TakeHiddenScreen(world(), GameWinUI.get(), "GameWin", "GameWin");
  // Looks only on this component's own object, so the health manager must sit there unless the
  // field was filled in.
  if (!ph) ph = sceneObject().GetComponent<gc_PlayerHealthManager>();
  if (!fpsCam) fpsCam = world().FindObjectOfType<CameraController>();
}

void GameWin::EnableGameWin() {
  isGameWin = true;
  if (gc_PlayerHealthManager* health = ph.get()) health->DisableUI();
  if (SceneObject* screen = GameWinUI.get()) {
    screen->SetActive(true);
    StartRoutine(ScreenFade::FadeIn(GameWinUI));
  }
  ScreenFade::BlurCamera(fpsCam.get());
  if (CoinManager* wallet = CoinManager::Instance.get()) {
    wallet->AddCoins(CoinsToGive);
    wallet->AddGems(GemsToGive);
  }
}

void GameWin::Update() {
  // With LevelCount 3 this sets "Level3" to 1; repeating it each frame leaves the same value.
  if (isGameWin) world().prefs().SetInt("Level" + std::to_string(LevelCount), 1);
}

void GameWin::RestartThisScene() {
  SceneManager& scenes = SceneManager::Of(world());
  scenes.LoadScene(scenes.GetActiveScene().buildIndex(), LoadSceneMode::Single);
}

void GameWin::NextScene() {
  SceneManager& scenes = SceneManager::Of(world());
  // Goes by position in the scene list: from index 4 it loads index 5.
  scenes.LoadScene(scenes.GetActiveScene().buildIndex() + 1, LoadSceneMode::Single);
}

GHAST_REGISTER_COMPONENT(GameWin) {
  type.Field("GameWinUI", &GameWin::GameWinUI);
  type.Field("ph", &GameWin::ph);
  type.Field("canRestart", &GameWin::canRestart);
  type.Field("LevelCount", &GameWin::LevelCount);
  type.Field("isGameWin", &GameWin::isGameWin);
  type.Field("fpsCam", &GameWin::fpsCam);
  type.Field("CoinsToGive", &GameWin::CoinsToGive);
  type.Field("GemsToGive", &GameWin::GemsToGive);
  type.Method("EnableGameWin", &GameWin::EnableGameWin);
  type.Method("RestartThisScene", &GameWin::RestartThisScene);
  type.Method("NextScene", &GameWin::NextScene);
}

}  // namespace ghast
