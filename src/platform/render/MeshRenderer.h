#pragma once

#include "platform/render/Renderer.h"

namespace ghast {

// Draws the mesh of the MeshFilter on the same object with its materials, one per sub-mesh
// slot (the first for a mesh without sub-meshes).
class MeshRenderer final : public Renderer {
 public:
  // The mesh's box carried through the object's transform (position, rotation and scale);
  // a zero box at the object's position when there is no mesh.
  Bounds bounds() const override;
};

}  // namespace ghast
