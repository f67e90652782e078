#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class NavMeshAgent;
class Transform;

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

  // The signed angle in degrees from `forward` to `direction` about `up` (positive: `direction`
  // lies to the right, for up pointing up); 0 when `direction` is the zero vector.
  static float SignedAngle(const Vector3& forward, const Vector3& direction, const Vector3& up);

  // The walk along the agent's path while patrolling or chasing, each physics step: when the
  // way the agent wants to go lies more than `angleThreshold` degrees off the zombie's facing
  // (and turning on the spot is allowed) the animator is asked for a turn ("ZombieTurn" +1 to
  // the right, -1 to the left); otherwise the walk blend moves towards `blend`. Nothing while a
  // turn plays ("ZombieIsTurning") or the zombie crosses a link: it does not steer then.
  void TurnOrWalk(Animator& animator, const Transform& zombie, const NavMeshAgent& agent,
                  bool traversing, float angleThreshold, float blend, float dt);
};

}  // namespace ghast
