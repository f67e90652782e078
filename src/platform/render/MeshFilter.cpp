/*
 * Looks up the mesh for meshName when it is next asked for after a change, and keeps it until the
 * name differs again.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
  if (meshName != resolvedName_) {
    // Noted before loading, so a name is looked up once per change, whatever the load returns.
    resolvedName_ = meshName;
    mesh_ = meshName.empty() ? nullptr : world().GetOrAddSystem<RenderSystem>().LoadMesh(meshName);
  }
  return mesh_;
}

const Mesh* MeshFilter::mesh() const {
  return sharedMesh().get();
}

void MeshFilter::SetMesh(Mesh mesh) {
  // With both names empty, sharedMesh() sees no change and keeps the mesh given here until
  // meshName is set.
  meshName.clear();
  resolvedName_.clear();
  mesh_ = std::make_shared<const Mesh>(std::move(mesh));
}

GHAST_REGISTER_COMPONENT(MeshFilter) {
  type.Field("mesh", &MeshFilter::meshName);
}

}  // namespace ghast
