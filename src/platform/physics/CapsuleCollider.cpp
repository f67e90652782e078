/*
 * Describes the capsule at a given scale, keeping its dimensions non-negative and its axis valid,
 * and registers its fields for reflection.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

ShapeDesc CapsuleCollider::DescribeScaled(const Vector3& lossyScale) const {
  const Vector3 s = glm::abs(lossyScale);
  const int axis = std::clamp(direction, 0, 2);
  // The larger of the two scales across the axis sets the radius, so the cross-section stays round
  // under uneven scale.
  const float across = axis == 0   ? std::max(s.y, s.z)
                       : axis == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  d.axis = axis;
  d.radius = std::abs(radius) * across;
  // Height never drops below the diameter: radius 0.5, height 2 and scale (1, 0.25, 3) along Y
  // give radius 1.5 and height 3.
  d.height = std::max(std::abs(height) * s[axis], 2.0f * d.radius);
  return d;
}

GHAST_REGISTER_COMPONENT(CapsuleCollider) {
  type.Base<Collider>();
  type.Field("center", &CapsuleCollider::center);
  type.Field("radius", &CapsuleCollider::radius);
  type.Field("height", &CapsuleCollider::height);
  type.Field("direction", &CapsuleCollider::direction);
}

}  // namespace ghast
