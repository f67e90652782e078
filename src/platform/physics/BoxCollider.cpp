/*
 * Turns the box's local size and the object's scale into a shape description, and registers its
 * fields on top of Collider's.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

ShapeDesc BoxCollider::DescribeScaled(const Vector3& lossyScale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center;
  // The absolute value keeps mirrored scales positive: size 2 at scale -3 gives half extent 3.
  d.halfExtents = glm::abs(size * lossyScale) * 0.5f;
  return d;
}

GHAST_REGISTER_COMPONENT(BoxCollider) {
  type.Base<Collider>();
  type.Field("center", &BoxCollider::center);
  type.Field("size", &BoxCollider::size);
}

}  // namespace ghast
