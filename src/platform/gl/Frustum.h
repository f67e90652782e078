#pragma once

#include <array>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace ghast {

// The six planes of a camera's view volume, taken from its projection times view matrix
// (OpenGL clip space, -w..w on every axis). The drawing skips renderers whose world box lies
// wholly outside; a box that touches the volume counts as inside.
class Frustum {
 public:
  explicit Frustum(const Matrix4& viewProjection);
  bool Intersects(const Bounds& box) const;

 private:
  std::array<Vector4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace ghast
