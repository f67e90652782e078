#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"

namespace ghast {

// The death camera: on the player's death the camera sinks and tilts to a pose of its own while
// the weapon may fall out of the player's hands.
struct DeathGambit {
  // The camera's local position and rotation (Euler degrees) at the end of the motion.
  Vector3 cameraPositionOffset{0.0f};
  Vector3 cameraRotationOffset{0.0f, 0.0f, 30.0f};
  float deathDuration = 2.0f;
  // The weapon in hand falls to the ground on death (otherwise it disappears).
  bool dismemberWeapon = false;
  // Push and spin given to the falling weapon.
  float WeaponDismembermentForce = 5.0f;
  // True while the motion runs: a death is under way and hits show no more effects.
  bool insideRoutine = false;

  // Blends `camera`'s local pose toward the end pose over deathDuration. The record must outlive
  // the routine: start it on the component that holds the record.
  Routine DeathGambitRoutine(Ref<Transform> camera);
};

}  // namespace ghast
