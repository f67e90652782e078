#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace ghast {

// What a navigation mesh is built from, in world space: walkable-or-blocking triangles (three
// indices each, counter-clockwise seen from outside, so floors face up) and the off-mesh links
// to bake in. The scene gatherer fills it; tests may fill it by hand.
struct NavMeshSourceGeometry {
  struct Link {
    Vector3 start{0.0f};
    Vector3 end{0.0f};
    // How far from the mesh each end may lie and still connect.
    float radius = 1.0f;
    bool bidirectional = true;
    int area = 2;
    // Given back by the mesh for the agent that reaches the link (0 is no link).
    unsigned int userId = 0;
  };

  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<Link> links;

  bool empty() const { return indices.empty(); }
};

}  // namespace ghast
