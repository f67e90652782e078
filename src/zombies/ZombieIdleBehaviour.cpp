/*
 * Brings a zombie to rest, one physics step at a time. Idle stops the agent, fades the walk blend
 * that patrolling and chasing also write through `Locomotion`, and forgets the chase target. It
 * also advances the manager's `_globalDelayTimer`, the clock that Patrol compares with
 * `PatrolDelay`.
 */
#include "zombies/ZombieIdleBehaviour.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieIdleBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                     Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
  if (anim) anim->SetFloat("idleAnimation", idleAnimation);
}

void ZombieIdleBehaviour::Idle() {
  GhastZombieStateManager* manager = _stateManager.get();
  if (!manager) return;
  const float dt = manager->world().time().fixedDeltaTime();
  if (NavMeshAgent* agent = _GhastAgent.get()) agent->Stop();
  ZombieLocomotionBehaviour& locomotion = manager->Locomotion;
  // With a step of 0.02 seconds and the default factor 5 the blend loses a tenth of itself per
  // step: 2.0, 1.8, 1.62. The clamp keeps a long step from overshooting 0.
  locomotion.walkAnimation =
      std::lerp(locomotion.walkAnimation, 0.0f, Clamp01(dt * idleTransitionDuration));
  if (Animator* animator = _animator.get()) {
    animator->SetFloat("Vertical", locomotion.walkAnimation);
    animator->applyRootMotion = false;
  }
  manager->chaseBehaviour.currentChasingTargetTag.clear();
  manager->chaseBehaviour.targetPosition = nullptr;
  if (manager->_globalDelayTimer < manager->patrolBehaviour.PatrolDelay)
    manager->_globalDelayTimer += dt;
}

GHAST_REGISTER_RECORD(ZombieIdleBehaviour) {
  type.Field("idleTransitionDuration", &ZombieIdleBehaviour::idleTransitionDuration);
  type.Field("idleAnimation", &ZombieIdleBehaviour::idleAnimation);
}

}  // namespace ghast
