/*
 * Describes the collider as a sphere whose radius grows with the largest scale axis, signs
 * dropped: radius 0.5 at scale (1, -3, 2) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

ShapeDesc SphereCollider::DescribeScaled(const Vector3& lossyScale) const {
  const Vector3 s = glm::abs(lossyScale);
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  // The centre is passed on unscaled; the scale enters the radius alone.
  d.center = center;
  d.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return d;
}

GHAST_REGISTER_COMPONENT(SphereCollider) {
  type.Base<Collider>();
  type.Field("center", &SphereCollider::center);
  type.Field("radius", &SphereCollider::radius);
}

}  // namespace ghast
