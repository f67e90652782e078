#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"

namespace ghast {

// The mesh an object shows: a primitive by name ("Box", "Sphere", "Capsule", "Plane",
// "Cylinder"; "Cube" is the box) or an OBJ file in content ("meshes/Barrel.obj"), loaded once
// per world and shared; or a mesh given in code.
class MeshFilter final : public Component {
 public:
  MeshFilter() { hasEnabledSwitch_ = false; }

  // Read again whenever it changes; an unknown name logs an engine error and shows nothing.
  std::string meshName;

  // Null when there is no mesh.
  const Mesh* mesh() const;
  std::shared_ptr<const Mesh> sharedMesh() const;
  void SetMesh(Mesh mesh);

 private:
  mutable std::shared_ptr<const Mesh> mesh_;
  mutable std::string resolvedName_;
};

}  // namespace ghast
