/*
 * Ties the animator's "DisableMotion" to the state: entry raises it if disableMotionWhileHit is
 * set, and exit lowers it without looking at that flag, so switching the flag mid-state cannot
 * leave it up.
 */
#include "zombies/ToggleZombieMotion.h"

#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace ghast {

void ToggleZombieMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  if (disableMotionWhileHit) animator.SetBool("DisableMotion", true);
}

void ToggleZombieMotion::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool("DisableMotion", false);
}

GHAST_REGISTER_STATE_BEHAVIOUR(ToggleZombieMotion) {
  type.Field("disableMotionWhileHit", &ToggleZombieMotion::disableMotionWhileHit);
}

}  // namespace ghast
