#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace ghast {

// The weapon trailing the look movement, held by the weapon's procedural motion: each physics
// step the weapon eases toward its rest position shifted by this frame's look delta (the mouse
// axes on a desktop, the touch look on a phone).
struct WeaponSway {
  std::string MouseX = "Mouse X";
  std::string MouseY = "Mouse Y";
  float moveAmount = 3.0f;  // sway strength
  float moveSpeed = 2.0f;   // how fast the weapon follows its sway target
  float moveX = 0.0f;       // last horizontal offset
  float moveY = 0.0f;       // last vertical offset
  // The weapon's rest local position.
  Vector3 defPos{0.0f};
  Vector3 newPos{0.0f};  // last sway target

  // Moves `weaponTransform` one step toward its sway target; returns its new local position.
  Vector3 Sway(Transform& weaponTransform);
};

}  // namespace ghast
