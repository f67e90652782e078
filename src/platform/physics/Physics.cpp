/*
 * Offers physics queries and settings as static calls that act on whichever world is current. Each
 * call looks the world up afresh and forwards to its physics system or layer table, so nothing is
 * stored here between calls. Without a world, queries find nothing, the gravity and trigger
 * getters return fixed defaults, and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystem.h"

namespace ghast {
namespace {

// The physics of the current world; null when there is no world (nothing to hit then).
PhysicsSystem* Current() {
  World* world = World::Current();
  return world ? &PhysicsSystem::Of(*world) : nullptr;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsSystem* p = Current();
  // The null last argument means the caller wants no hit details, only whether something was hit.
  return p && p->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  // Resetting first means that a miss, or a call without a world, cannot leave the details of an
  // earlier hit in the caller's variable.
  hitInfo = RaycastHit{};
  PhysicsSystem* p = Current();
  return p && p->Raycast(origin, direction, maxDistance, layerMask, triggers, &hitInfo);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                       std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The direction is not normalised and its length is passed separately as the distance. From (0,
  // 0, 0) to (0, 0, 5) that is (0, 0, 5) and 5, so maxDistance has to count world units, not
  // multiples of the direction.
  return Raycast(start, end - start, hitInfo, glm::length(end - start), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsSystem* p = Current();
  if (!p) return {};
  return p->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius,
                                              std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsSystem* p = Current();
  if (!p) return {};
  return p->OverlapSphere(position, radius, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius,
                                   std::vector<Collider*>& results, std::uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
  // Clearing comes before the world lookup so that the count is 0 when there is no world. It keeps
  // the vector's capacity, which lets a caller reuse one vector without allocating each time.
  results.clear();
  if (PhysicsSystem* p = Current())
    p->OverlapSphere(position, radius, layerMask, triggers, results);
  return static_cast<int>(results.size());
}

bool Physics::CheckSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  // Gathers the full list of overlaps just to test whether it is empty, so it costs as much as
  // OverlapSphere.
  return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
  hitInfo = RaycastHit{};
  PhysicsSystem* p = Current();
  return p && p->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hitInfo);
}

Vector3 Physics::gravity() {
  PhysicsSystem* p = Current();
  // The fallback is a plain constant: a value given to SetGravity while there is no world is
  // dropped and does not show up here.
  return p ? p->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& g) {
  if (PhysicsSystem* p = Current()) p->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsSystem* p = Current();
  // Reads as true without a world; otherwise the flag belongs to that world's system, so changing
  // it in one world leaves others alone.
  return !p || p->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsSystem* p = Current()) p->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // Layer pairs live in the world's layer table, not in the physics system, so this does not go
  // through Current() above.
  if (World* world = World::Current())
    PhysicsLayers::Of(*world).IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsLayers::Current().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsSystem* p = Current()) p->SyncTransforms();
}

}  // namespace ghast
