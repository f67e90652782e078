#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Mesh.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshSourceGeometry.h"

namespace ghast {

class OffMeshLink;
class World;

// Collects the build input of the loaded scenes: triangles from the components of every active,
// navigation-static object (MeshFilter meshes, or BoxCollider and MeshCollider shapes that are
// not triggers, as the build setting chooses, and any INavigationGeometrySource of that kind),
// and the active, enabled OffMeshLink components with both ends set. Link user ids are 1 + the link's
// index in `links` (the order of the scene walk).
class NavigationGeometry {
 public:
  static NavMeshSourceGeometry Gather(World& world, NavMeshGeometrySource kind,
                                      std::vector<OffMeshLink*>* links = nullptr);
  // Helpers for sources: a mesh under a transform matrix, an oriented box.
  static void AppendMesh(const Mesh& mesh, const Matrix4& localToWorld,
                         std::vector<Vector3>& vertices, std::vector<int>& indices);
  static void AppendBox(const Vector3& center, const Vector3& size, const Matrix4& localToWorld,
                        std::vector<Vector3>& vertices, std::vector<int>& indices);
};

}  // namespace ghast
