#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/routines/Routine.h"
#include "player/CameraController.h"
#include "player/GambitFPSInputs.h"
#include "player/Locomotion.h"
#include "player/PlayerHealth.h"

namespace ghast {

// The player of a shooter level, next to the character capsule. Each frame it reads the input
// record and works out the movement state; late in the frame it moves the capsule (walking,
// running, crouching, jumping, falling). It starts the game when it first runs and ends it when
// the player dies. Other components reach the player through Instance.
class GambitFPSController : public Behaviour {
 public:
  // Raised once, when the player dies.
  static inline Event<> PlayerDied;

  GambitFPSInputs Inputs;
  ghast::Locomotion Locomotion;
  PlayerHealth Health;
  // While set the capsule is neither moved nor resized.
  bool lockMovement = false;
  // Unless set in the scene, found when the controller first runs: the first camera controller
  // among the player's children, the scene's main camera and the capsule on this object.
  Ref<CameraController> camController;
  Ref<Camera> _camera;
  // The capsule's velocity, world space, metres per second.
  Vector3 moveDir{0.0f};
  // The capsule stood on the ground at the end of the last frame.
  bool wasGrounded = false;
  // The run input is not held.
  bool Walking = true;
  bool Jumping = false;
  // Seconds off the ground since the last landing.
  float fallTimer = 0.0f;
  Ref<CharacterController> charController;
  static inline Ref<GambitFPSController> Instance;

  // A health kit: health is first brought into 0..full, then `amount` is added (so a kit can lift
  // it above full), and the health bar follows.
  void HealthkitPickup(int amount);
  // A hit that leaves the player alive: camera shake, red flash, health bars, hit sound. Nothing
  // while the death camera runs.
  void TakeDamageEffect();
  // The player dies: the death sound, the weapon dropped or hidden, the health bars, the flash,
  // the death camera and the HUD fade with the game-over screen; then PlayerDied, the game-state
  // manager's GameOver, and this controller stops. Later lethal hits change nothing.
  void Die();
  // The weapon in hand on death: with the death camera's dismemberWeapon it is released as a
  // tumbling physical object on the "Default" layer, otherwise hidden. Null: nothing.
  void DropOrHideWeapon(SceneObject* weapon);

  // An audio source for the player's own sounds on `object`, routed to the player's mixer group
  // (straight to the output when there is no audio manager).
  static AudioSource* CreatePlayerSource(SceneObject& object);
  // The invincibility powerup is running, and the speed its boost adds (m/s).
  static bool InvincibilityActive();
  static float SpeedBoost();

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Move();
  void Jump();
  void PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips);
  // The weapon the weapon handler holds now.
  SceneObject* WeaponInHand() const;
  Routine Footsteps();

  bool died_ = false;
};

}  // namespace ghast
