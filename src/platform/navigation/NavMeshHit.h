#pragma once

#include <limits>

#include "platform/core/Math.h"

namespace ghast {

// The answer of a position query on the navigation mesh.
struct NavMeshHit {
  Vector3 position{std::numeric_limits<float>::infinity()};
  float distance = std::numeric_limits<float>::infinity();
  // The area bit of the polygon found.
  int mask = 0;
  bool hit = false;
};

}  // namespace ghast
