#pragma once

#include "platform/physics/Collider.h"

namespace ghast {

// A capsule around `center`, `height` end to end along `direction` (0 X, 1 Y, 2 Z). A height
// below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ShapeDesc DescribeScaled(const Vector3& lossyScale) const override;
};

}  // namespace ghast
