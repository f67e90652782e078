#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;
class WaypointsPath;

// A scene zombie's patrol along a path of waypoints, held by the state manager as
// `patrolBehaviour`. Its delay is also what the idle action counts towards.
struct ZombiePatrolBehaviour {
  // None: the zombie does not patrol.
  Ref<WaypointsPath> PatrolPath;
  // The walk blend value while patrolling.
  float PatrolAnimation = 1.0f;
  // Seconds of idling before patrolling starts, and at every waypoint.
  float PatrolDelay = 3.0f;
  // Forces the choice of the next waypoint (set on arriving somewhere).
  bool resetPath = false;
  int currentWaypoint = 0;
  int nextWaypoint = 0;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The action of `Patrolling`, every physics step: walks to the current waypoint and, once the
  // zombie has arrived (or stopped) and the patrol delay has passed, sends it to the next one.
  // The waypoints are visited in list order from the first, starting over after the last.
  void Patrol();
  // The signed turning angle of ZombieLocomotionBehaviour::SignedAngle.
  static float GetAngle(const Vector3& forward, const Vector3& direction, const Vector3& up);

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
