#pragma once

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
  // Forces the choice of the next waypoint.
  bool resetPath = false;
  int currentWaypoint = 0;
  int nextWaypoint = 0;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
