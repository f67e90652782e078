#include "zombies/ZombieOffMeshBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieOffMeshBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                        Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

GHAST_REGISTER_RECORD(ZombieOffMeshBehaviour) {
  type.Field("OffMeshAreas", &ZombieOffMeshBehaviour::OffMeshAreas);
}

}  // namespace ghast
