#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace ghast {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A path as straight-line corners, the first at the start position and the last at the end
// reached (the destination for a complete path, the nearest reachable point for a partial one).
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  void ClearCorners() { corners.clear(); }
  // Sum of the corner-to-corner distances.
  float Length() const {
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
  }
};

}  // namespace ghast
