#pragma once

#include "platform/physics/Collider.h"

namespace ghast {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
  ShapeDesc DescribeScaled(const Vector3& lossyScale) const override;
};

}  // namespace ghast
