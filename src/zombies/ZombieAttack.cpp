/*
 * Lets the attack animation tell the zombie's attack code when a swing runs and when it may hit.
 * Entry fetches the zombie whose canAttack the updates write; ZombieAttackBehaviour::Attack reads
 * that flag and the "isAttacking" boolean.
 */
#include "zombies/ZombieAttack.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieAttack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool("isAttacking", true);
  _attackBehaviour = animator.GetComponent<GhastZombieStateManager>();
}

// With times 0.3 and 0.6 the window is open at 0.3 and shut at 0.6; equal times, such as the
// defaults, keep it shut.
void ZombieAttack::OnStateUpdate(Animator&, const AnimatorStateInfo& stateInfo, int) {
  if (GhastZombieStateManager* zombie = _attackBehaviour.get())
    zombie->attackBehaviour.canAttack =
        stateInfo.normalizedTime >= attackStartTime && stateInfo.normalizedTime < attackEndTime;
}

void ZombieAttack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool("isAttacking", false);
}

GHAST_REGISTER_STATE_BEHAVIOUR(ZombieAttack) {
  type.Field("attackStartTime", &ZombieAttack::attackStartTime);
  type.Field("attackEndTime", &ZombieAttack::attackEndTime);
}

}  // namespace ghast
