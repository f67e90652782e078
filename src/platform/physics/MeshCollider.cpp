#include "platform/physics/MeshCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

ShapeDesc MeshCollider::DescribeScaled(const Vector3& lossyScale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.mesh = sharedMesh.get();
  d.meshVertices = sharedMesh ? sharedMesh->vertices.size() : 0;
  d.scale = lossyScale;
  return d;
}

// The mesh itself is set in code (level geometry built from the scene's meshes).
GHAST_REGISTER_COMPONENT(MeshCollider) {
  type.Base<Collider>();
}

}  // namespace ghast
