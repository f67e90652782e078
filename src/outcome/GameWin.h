#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

class CameraController;
class gc_PlayerHealthManager;

// The level's win handler, on the HUD object next to the player health display. Winning hides
// the HUD (which also runs the game-over sequence), shows the "GameWin" screen with a fade,
// blurs the camera, pays the level's reward and, from then on every frame, records the level it
// unlocks under "Level" + LevelCount.
class GameWin : public Behaviour {
 public:
  static inline Ref<GameWin> Instance;

  Ref<SceneObject> GameWinUI;  // the object named "GameWin", found at creation
  Ref<gc_PlayerHealthManager> ph;  // on the same object, found at creation
  bool canRestart = false;
  int LevelCount = 0;
  bool isGameWin = false;
  Ref<CameraController> fpsCam;  // the first camera controller in the scene
  int CoinsToGive = 0;
  int GemsToGive = 0;

  // Every call runs every step again, the reward included.
  void EnableGameWin();
  // Both load at once, single mode, without the loading screen: the active scene's position in
  // the scene list, and the position after it.
  void RestartThisScene();
  void NextScene();

  void OnCreate() override;
  void Update() override;

 private:
  Routine ShowGameWinUI();
};

}  // namespace ghast
