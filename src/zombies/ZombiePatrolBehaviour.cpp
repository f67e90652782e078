/*
 * Sends a zombie round the waypoints of its path, in order and then from the first again. Each
 * call to Patrol steers along the current path, returns while the zombie is still on its way, and
 * otherwise waits for the delay before giving the agent the next destination. The delay clock
 * belongs to the manager and Idle advances it too, so time spent idling counts towards the wait.
 */
#include "zombies/ZombiePatrolBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/WaypointsPath.h"

namespace ghast {

void ZombiePatrolBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

float ZombiePatrolBehaviour::GetAngle(const Vector3& forward, const Vector3& direction,
                                      const Vector3& up) {
  return ZombieLocomotionBehaviour::SignedAngle(forward, direction, up);
}

void ZombiePatrolBehaviour::Patrol() {
  GhastZombieStateManager* manager = _stateManager.get();
  const WaypointsPath* path = PatrolPath.get();
  NavMeshAgent* agent = _GhastAgent.get();
  if (!manager || manager->currentZombieState != ZombieStates::Patrolling || !path ||
      path->waypoints.empty() || !agent)
    return;
  const float dt = manager->world().time().fixedDeltaTime();

  if (agent->hasPath()) {
    // Idling and eating stop the agent, so it has to be released before it can follow its path.
    agent->Resume();
    if (Animator* animator = _animator.get())
      manager->Locomotion.TurnOrWalk(*animator, manager->transform(), *agent,
                                     manager->offmeshBehaviour.isTraversing,
                                     manager->Locomotion.PatrolAngleThreshold, PatrolAnimation, dt);
  }
  // On the way.
  if (agent->remainingDistance() > agent->stoppingDistance &&
      agent->pathStatus() == NavMeshPathStatus::PathComplete && !agent->isPathStale() && !resetPath)
    return;
  // A zombie still moving along a path is left alone even when the test above no longer holds, for
  // example inside the stopping distance.
  if (agent->hasPath() && agent->velocity() != Vector3(0.0f) && !resetPath) return;

  // `resetPath` overrides both early returns and the delay, so a new destination is chosen at this
  // very step; it is cleared below and thus works once per request.
  if (manager->_globalDelayTimer >= PatrolDelay || resetPath) {
    const int count = static_cast<int>(path->waypoints.size());
    // An index the author set past the end of the path starts it over.
    if (nextWaypoint < 0 || nextWaypoint >= count) nextWaypoint = 0;
    currentWaypoint = nextWaypoint;
    // An empty waypoint entry sets no destination, but the index still moves on, so the next
    // choice tries the following one.
    if (const Transform* waypoint =
            path->waypoints[static_cast<std::size_t>(currentWaypoint)].get())
      agent->SetDestination(waypoint->position());
    // With three waypoints the index runs 0, 1, 2, 0; with a single one it stays at 0.
    nextWaypoint = nextWaypoint >= count - 1 ? 0 : nextWaypoint + 1;
    resetPath = false;
  } else {
    manager->_globalDelayTimer += dt;
  }
}

GHAST_REGISTER_RECORD(ZombiePatrolBehaviour) {
  type.Field("PatrolPath", &ZombiePatrolBehaviour::PatrolPath);
  type.Field("PatrolAnimation", &ZombiePatrolBehaviour::PatrolAnimation);
  type.Field("PatrolDelay", &ZombiePatrolBehaviour::PatrolDelay);
  type.Field("resetPath", &ZombiePatrolBehaviour::resetPath);
  type.Field("currentWaypoint", &ZombiePatrolBehaviour::currentWaypoint);
  type.Field("nextWaypoint", &ZombiePatrolBehaviour::nextWaypoint);
}

}  // namespace ghast
