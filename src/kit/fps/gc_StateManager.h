#pragma once

#include "kit/fps/PlayerStates.h"
#include "kit/fps/WeaponState.h"
#include "platform/core/World.h"
#include "platform/physics/SphereCollider.h"

namespace ghast {

// The player's noise sensor: turns the movement and weapon state into a trigger sphere around
// the player ("Awareness Sensor", tag "AwarenessTrigger", layer 13) that enemies can hear.
// Silent (radius 0) unless the player runs or fires.
class gc_StateManager : public Behaviour {
 public:
  PlayerStates currentPlayerState = PlayerStates::Idle;  // copied from the controller each frame
  WeaponState currentWeaponState = WeaponState::Idle;    // written by the firearm
  static inline Ref<gc_StateManager> Instance;
  Ref<SceneObject> Player;          // the object tagged "Player", found at creation
  Ref<SceneObject> sensorCollider;  // the sensor object, made at creation
  float sensorRadius = 5.0f;
  float radiusWhileRunning = 0.0f;   // the controller's hear range, set when it first runs
  float radiusWhileShooting = 0.0f;  // the firearm's hear range, set when a firearm first runs

  void SetTriggerRadius(float r);

  void OnCreate() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  Ref<SphereCollider> sensor_;
};

}  // namespace ghast
