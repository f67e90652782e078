#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"

namespace ghast {

// A component that gives triangles to the navigation build when its object is
// navigation-static (render meshes, colliders). Implemented beside Component as a second base.
class INavigationGeometrySource {
 public:
  virtual ~INavigationGeometrySource() = default;
  // Which build setting picks this source up.
  virtual NavMeshGeometrySource navigationGeometryKind() const = 0;
  // Appends world-space triangles; indices refer to `vertices` as it grows.
  virtual void AppendNavigationTriangles(std::vector<Vector3>& vertices,
                                         std::vector<int>& indices) const = 0;
};

}  // namespace ghast
