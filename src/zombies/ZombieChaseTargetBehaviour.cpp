#include "zombies/ZombieChaseTargetBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieChaseTargetBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                            Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

GHAST_REGISTER_RECORD(ZombieChaseTargetBehaviour) {
  type.Field("chaseAnimation", &ZombieChaseTargetBehaviour::chaseAnimation);
  type.Field("useHeadTrack", &ZombieChaseTargetBehaviour::useHeadTrack);
}

}  // namespace ghast
