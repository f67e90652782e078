#pragma once

#include "platform/core/Ref.h"

namespace ghast {

class NavMeshAgent;

// The zombie's walking settings, held by its state manager as `Locomotion`: the agent, the walk
// blend value written to the animator float "Vertical", and the turn-on-the-spot thresholds.
struct ZombieLocomotionBehaviour {
  // Fetched when the zombie is created.
  Ref<NavMeshAgent> GhastAgent;
  // The current walk blend value.
  float walkAnimation = 0.0f;
  // Copied to the animator boolean "LocomotionMirror" when the zombie is created.
  bool mirrorLocomotion = false;
  bool useTurnOnSpot = true;
  // Degrees between the facing and the way to walk beyond which the zombie turns on the spot,
  // while patrolling and while chasing.
  float PatrolAngleThreshold = 65.0f;
  float ChaseAngleThreshold = 150.0f;
};

}  // namespace ghast
