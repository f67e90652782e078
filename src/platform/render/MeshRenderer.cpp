/*
 * Takes its world bounds from the mesh of the MeshFilter beside it, and registers with Renderer as
 * its reflected base.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/reflection/Registration.h"
#include "platform/render/MeshFilter.h"

namespace ghast {

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh() : nullptr;
  // Without vertices there is no box to carry through the transform.
  if (!mesh || mesh->vertices.empty()) return Renderer::bounds();
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

GHAST_REGISTER_COMPONENT(MeshRenderer) {
  type.Base<Renderer>();
}

}  // namespace ghast
