/*
 * Raises the animator's "DisableMotion" on state entry and lowers it on exit, so the boolean
 * follows the state's lifetime. Entry does nothing when disableMotionWhileHit is off, while exit
 * writes false regardless of who raised it.
 */
#include "zombies/ShooterAI_MotionToggle.h"

#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace ghast {

void ShooterAI_MotionToggle::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (!disableMotionWhileHit) return;
  animator.SetBool("DisableMotion", true);
  ReleaseHandsIK(animator);
}

void ShooterAI_MotionToggle::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool("DisableMotion", false);
}

void ShooterAI_MotionToggle::ReleaseHandsIK(Animator& /*animator*/) {}

GHAST_REGISTER_STATE_BEHAVIOUR(ShooterAI_MotionToggle) {
  type.Field("disableMotionWhileHit", &ShooterAI_MotionToggle::disableMotionWhileHit);
}

}  // namespace ghast
