#pragma once

#include "kit/fps/PlayerStates.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"
#include "player/UniversalBob.h"

namespace ghast {

// The first-person camera: turns with the mouse or a finger drag (smoothed, pitch limited),
// bobs with the player's movement state, shakes on demand and locks or frees the desktop
// cursor. The weapon camera is given the same rotation every frame. The win and game-over
// screens find the first one in the scene and blur the view on its object.
class CameraController : public Behaviour {
 public:
  bool hideCursor = false;
  // Degrees per unit of the mouse axes; touch drags use a tenth of it.
  float lookSensitivity = 5.0f;
  float lookSmoth = 0.1f;
  Ref<Camera> weaponCamera;
  // x is tested first as the lower pitch limit, then y as the upper one.
  Vector2 MinMaxAngle{65.0f, -65.0f};
  UniversalBob _cameraHeadBob;
  float yRot = 0.0f;  // target yaw, accumulated for the life of the camera
  float xRot = 0.0f;  // target pitch
  float currentYRot = 0.0f;
  float currentXRot = 0.0f;
  float yRotVelocity = 0.0f;
  float xRotVelocity = 0.0f;
  // The camera's local position at rest, taken when it first runs.
  Vector3 camPos{0.0f};
  Ref<CharacterController> charController;

  // hide: locked to the window centre, then confined to the window, and invisible; otherwise
  // free and visible.
  void ToggleCursor(bool hide);
  // Places the camera at its rest position plus the bob of `state`. Does nothing while the game
  // runs slower than 0.9 (slow motion, aiming), so the camera keeps its last bob position.
  void Headbob(PlayerStates state);
  // Adds a random turn of up to `shakeAmount` degrees to the camera every frame until
  // `shakeDuration` has run out at `decreaseFactor` times the frame time. Each offset lasts one
  // frame (the look step overwrites it); overlapping shakes add up.
  Routine ShakeCamera(float shakeDuration, float shakeAmount, float decreaseFactor);

  void Start() override;
  void Update() override;
};

}  // namespace ghast
