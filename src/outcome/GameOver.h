#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

class CameraController;

// The level's game-over handler: shows the "GameOver" screen with a fade, blurs the first-person
// camera and ends the game of the game-state manager. A win runs it too (the HUD hiding of the
// health display calls it), so after a win both screens fade in together.
class GameOver : public Behaviour {
 public:
  static inline Ref<GameOver> Instance;

  Ref<SceneObject> GameOverUI;  // the object named "GameOver", found at creation
  Ref<SceneObject> RestartText;  // the object named "ButtonRetry", found at creation
  bool canRestart = false;
  bool isGameOver = false;
  Ref<CameraController> fpsCam;  // the first camera controller in the scene

  void EnableGameOver();
  // Loads the active scene again by its position in the scene list, at once, without the
  // loading screen.
  void RestartThisScene();

  void OnCreate() override;

 private:
  Routine ShowGameOverUI();
};

}  // namespace ghast
