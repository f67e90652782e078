/*
 * A repeating search gathers the colliders in a sphere around the zombie, drops those outside the
 * view cone and tests the line to each one that remains. A clear line lists the target and offers
 * it to the manager's chase behaviour, while a blocked one only hands its transform over as the
 * last player position. Initialize must come first: without a live manager both the sensor and the
 * search return at once.
 */
#include "zombies/ZombieSightBehaviour.h"

#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/LineOfSight.h"

namespace ghast {

namespace {
constexpr int kZombieSensorLayer = 12;
}  // namespace

void ZombieSightBehaviour::Initialize(GhastZombieStateManager* mgr) {
  _stateManager = mgr;
}

void ZombieSightBehaviour::CreateSensorTrigger() {
  GhastZombieStateManager* manager = _stateManager.get();
  if (!manager) return;
  SceneObject& sensor = manager->world().CreateObject("Sensor Trigger", &manager->transform());
  sensor.SetLayer(kZombieSensorLayer);
  sensor.transform().SetLocalPosition(Vector3(0.0f));
  sensor.transform().SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  auto* sphere = sensor.AddComponent<SphereCollider>();
  // Copied once, so a later change of Range reaches the next search but not this sphere.
  sphere->radius = Range;
  sphere->isTrigger = true;
}

Routine ZombieSightBehaviour::FindTargetsWithDelay() {
  for (;;) {
    co_await Wait(SearchIterationTime);
    SearchVisibleTarget();
  }
}

void ZombieSightBehaviour::SearchVisibleTarget() {
  GhastZombieStateManager* manager = _stateManager.get();
  // The routine outlives the zombie's death (the body stays until it has faded); a corpse
  // chooses no more targets.
  if (!manager || manager->currentZombieState == ZombieStates::Die) return;
  // A dead zombie returns before this, so its list keeps what the last search saw.
  visibleTargets.clear();
  const Transform& self = manager->transform();
  const Vector3 origin = self.position();
  const Vector3 forward = self.forward();
  Physics::OverlapSphereNonAlloc(origin, Range, found_, targetMask);
  for (Collider* collider : found_) {
    // The target choice may end a meal or move a marker, never destroy at once; a collider
    // that went away meanwhile is passed over all the same.
    if (!collider->IsAlive()) continue;
    Transform& target = collider->transform();
    const SeenFrom seen = Look(origin, forward, target.position(), Angle);
    if (!seen.inCone) continue;
    if (LineOfSightBlocked(origin, seen.direction, seen.distance, obstacleMask)) {
      manager->SetLastPlayerPositionVector(&target);
      continue;
    }
    visibleTargets.emplace_back(&target);
    manager->chaseBehaviour.CanChaseThisTarget(&target);
  }
  // The raw pointers serve this search only; clear drops them but keeps the capacity for the next
  // one.
  found_.clear();
}

int ZombieSightBehaviour::PriorityOf(std::string_view tag) const {
  int priority = 0;
  // No break on a match: a tag listed with 2 and later with 5 yields 5.
  for (const TargetsToDetect& entry : targetsToDetect)
    if (entry.targetTag == tag) priority = entry.targetDetectionPriority;
  return priority;
}

GHAST_REGISTER_RECORD(ZombieSightBehaviour) {
  type.Field("targetsToDetect", &ZombieSightBehaviour::targetsToDetect);
  type.Field("Range", &ZombieSightBehaviour::Range);
  type.Field("Angle", &ZombieSightBehaviour::Angle);
  type.Field("SearchIterationTime", &ZombieSightBehaviour::SearchIterationTime);
  type.Field("targetMask", &ZombieSightBehaviour::targetMask);
  type.Field("obstacleMask", &ZombieSightBehaviour::obstacleMask);
}

}  // namespace ghast
