#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace ghast {

// The triangles of a mesh as a collider, for level geometry. Meant for static objects and
// kinematic bodies: a dynamic body treats it as a hollow surface. A mesh collider that is a
// trigger reports only what crosses its surface.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<const Mesh> sharedMesh;
  ShapeDesc DescribeScaled(const Vector3& lossyScale) const override;
};

}  // namespace ghast
