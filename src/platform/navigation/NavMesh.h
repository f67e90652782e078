#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace ghast {

// Queries on the current world's navigation mesh (World::Current()), for game code that has
// no agent at hand. Without a world or a mesh every query answers "nothing found".
class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within `maxDistance` of `source`, on an area in `areaMask`.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // A path between the nearest mesh points of `source` and `target`. True for a complete or a
  // partial path; `path.status` tells which.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                            NavMeshPath& path);
  // "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for any other name.
  static int GetAreaFromName(std::string_view name);
};

}  // namespace ghast
