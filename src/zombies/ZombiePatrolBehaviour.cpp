#include "zombies/ZombiePatrolBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/WaypointsPath.h"

namespace ghast {

void ZombiePatrolBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

GHAST_REGISTER_RECORD(ZombiePatrolBehaviour) {
  type.Field("PatrolPath", &ZombiePatrolBehaviour::PatrolPath);
  type.Field("PatrolAnimation", &ZombiePatrolBehaviour::PatrolAnimation);
  type.Field("PatrolDelay", &ZombiePatrolBehaviour::PatrolDelay);
}

}  // namespace ghast
