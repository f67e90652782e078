/*
 * Forwards static navigation queries to the NavigationSystem of the current world, looked up anew
 * on each call. Without such a system the outputs are reset before returning false, so a caller
 * does not read results left from an earlier query.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/World.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationSystem.h"

namespace ghast {
namespace {

// Uses GetSystem, so a query does not add a system to the world; null without a world.
NavigationSystem* Current() {
  World* w = World::Current();
  return w ? w->GetSystem<NavigationSystem>() : nullptr;
}

}  // namespace

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  if (NavigationSystem* s = Current()) return s->SamplePosition(source, hit, maxDistance, areaMask);
  hit = NavMeshHit{};
  return false;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                            NavMeshPath& path) {
  if (NavigationSystem* s = Current()) return s->CalculatePath(source, target, areaMask, path);
  path = NavMeshPath{};
  return false;
}

int NavMesh::GetAreaFromName(std::string_view name) {
  if (name == "Walkable") return navareas::kWalkable;
  if (name == "Not Walkable") return navareas::kNotWalkable;
  if (name == "Jump") return navareas::kJump;
  return -1;
}

}  // namespace ghast
