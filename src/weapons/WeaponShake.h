#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routines/Routine.h"

namespace ghast {

// A spare weapon shake: jitters a transform around where it stood for a short while. None of
// the game's weapons use it.
struct WeaponShake {
  bool shake = true;  // wait one frame before shaking
  float shakeDuration = 0.1f;
  float shakeAmount = 0.2f;
  // How fast the shake runs out: the duration shrinks by frame time × cooldown.
  float cooldown = 0.3f;
  Vector3 defPos{0.0f};
  float currentShakeDuration = 0.0f;

  // Shakes `t` around its local position and puts it back there at the end. The record must outlive
  // the routine: start it on the component that holds the record.
  Routine Shake(Ref<Transform> t);
};

}  // namespace ghast
