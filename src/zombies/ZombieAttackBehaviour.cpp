#include "zombies/ZombieAttackBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieAttackBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

GHAST_REGISTER_RECORD(ZombieAttackBehaviour) {
  type.Field("AttackDistance", &ZombieAttackBehaviour::AttackDistance);
  type.Field("Angle", &ZombieAttackBehaviour::Angle);
  type.Field("SearchIterationTime", &ZombieAttackBehaviour::SearchIterationTime);
  type.Field("AttackDelay", &ZombieAttackBehaviour::AttackDelay);
  type.Field("maxDamage", &ZombieAttackBehaviour::maxDamage);
  type.Field("minDamage", &ZombieAttackBehaviour::minDamage);
}

}  // namespace ghast
