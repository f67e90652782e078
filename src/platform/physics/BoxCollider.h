#pragma once

#include "platform/physics/Collider.h"

namespace ghast {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
 public:
  Vector3 center{0.0f};
  Vector3 size{1.0f};
  ShapeDesc DescribeScaled(const Vector3& lossyScale) const override;
};

}  // namespace ghast
