/*
 * Decides at each step whether a zombie turns on the spot or walks on, from the signed angle
 * between its facing and the agent's desired velocity. Patrolling and chasing share it and its
 * `walkAnimation`, so a change of state blends on from the current value.
 */
#include "zombies/ZombieLocomotionBehaviour.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"

namespace ghast {

float ZombieLocomotionBehaviour::SignedAngle(const Vector3& forward, const Vector3& direction,
                                             const Vector3& up) {
  if (direction == Vector3(0.0f)) return 0.0f;
  // AngleBetween gives the size, the cross product the side: facing (0,0,1) with direction (1,0,0)
  // gives a cross product of (0,1,0), along `up`, so the result is +90.
  const float angle = AngleBetween(forward, direction);
  return glm::dot(glm::cross(forward, direction), up) < 0.0f ? -angle : angle;
}

void ZombieLocomotionBehaviour::TurnOrWalk(Animator& animator, const Transform& zombie,
                                           const NavMeshAgent& agent, bool traversing,
                                           float angleThreshold, float blend, float dt) {
  if (traversing || animator.GetBool("ZombieIsTurning")) return;
  const float angle = SignedAngle(zombie.forward(), agent.desiredVelocity(), zombie.up());
  // At -80 degrees a patrolling zombie (default threshold 65) asks for a left turn, while a
  // chasing one (150) keeps walking. An agent that wants no movement yields 0 and never turns.
  if ((angle > angleThreshold || angle < -angleThreshold) && useTurnOnSpot) {
    animator.SetInteger("ZombieTurn", angle >= 0.0f ? 1 : -1);
    return;
  }
  walkAnimation = std::lerp(walkAnimation, blend, Clamp01(dt * 5.0f));
  animator.SetFloat("Vertical", walkAnimation);
}

GHAST_REGISTER_RECORD(ZombieLocomotionBehaviour) {
  type.Field("mirrorLocomotion", &ZombieLocomotionBehaviour::mirrorLocomotion);
  type.Field("useTurnOnSpot", &ZombieLocomotionBehaviour::useTurnOnSpot);
  type.Field("PatrolAngleThreshold", &ZombieLocomotionBehaviour::PatrolAngleThreshold);
  type.Field("ChaseAngleThreshold", &ZombieLocomotionBehaviour::ChaseAngleThreshold);
}

}  // namespace ghast
