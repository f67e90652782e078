/*
 * Runs the end of a lost level: OnCreate resolves the screen, button and camera references, and
 * EnableGameOver later uses whichever of them exist. The fade runs as a routine over the following
 * frames, while the blur and the game manager's GameOver call happen at once.
 */
#include "outcome/GameOver.h"

#include "core/GameManager.h"
#include "outcome/ScreenFade.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/scenes/SceneManager.h"
#include "player/CameraController.h"

namespace ghast {

// What the scene author named in the fields is kept; the rest is found in the level.
void GameOver::OnCreate() {
  Instance = this;
  if (!RestartText) RestartText = world().Find("ButtonRetry");
  // The result replaces the field, so a missing screen leaves it null and EnableGameOver skips the
  // fade.
  GameOverUI = ScreenFade::TakeHiddenScreen(world(), GameOverUI.get(), "GameOver", "GameOver");
  if (!fpsCam) fpsCam = world().FindObjectOfType<CameraController>();
}

void GameOver::EnableGameOver() {
  isGameOver = true;
  if (SceneObject* screen = GameOverUI.get()) {
    // The screen was deactivated with alpha 0, so activating it here shows nothing until FadeIn
    // raises the alpha.
    screen->SetActive(true);
    StartRoutine(ScreenFade::FadeIn(GameOverUI));
  }
  ScreenFade::BlurCamera(fpsCam.get());
  if (GameManager* manager = GameManager::Instance()) manager->GameOver();
}

void GameOver::RestartThisScene() {
  SceneManager& scenes = SceneManager::Of(world());
  scenes.LoadScene(scenes.GetActiveScene().buildIndex(), LoadSceneMode::Single);
}

GHAST_REGISTER_COMPONENT(GameOver) {
  type.Field("GameOverUI", &GameOver::GameOverUI);
  type.Field("RestartText", &GameOver::RestartText);
  type.Field("canRestart", &GameOver::canRestart);
  type.Field("isGameOver", &GameOver::isGameOver);
  type.Field("fpsCam", &GameOver::fpsCam);
  type.Method("EnableGameOver", &GameOver::EnableGameOver);
  type.Method("RestartThisScene", &GameOver::RestartThisScene);
}

}  // namespace ghast
