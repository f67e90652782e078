#pragma once

#include "platform/core/Math.h"

namespace ghast {

// A half-line: an origin and a unit direction (camera picking, physics queries).
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ghast
