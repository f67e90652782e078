/*
 * Brackets a turn with two animator parameters: entry consumes the request and raises the flag,
 * while exit lowers only the flag, leaving any newer request standing.
 */
#include "zombies/ZombieTurnOnSpot.h"

#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviourRegistry.h"

namespace ghast {

void ZombieTurnOnSpot::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetInteger("ZombieTurn", 0);
  animator.SetBool("ZombieIsTurning", true);
}

void ZombieTurnOnSpot::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetBool("ZombieIsTurning", false);
}

GHAST_REGISTER_STATE_BEHAVIOUR(ZombieTurnOnSpot) {}

}  // namespace ghast
