#include "zombies/ZombieEatingBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieEatingBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
  currentHunger = Hunger;
  if (mgr) cacheHeadTrack = mgr->chaseBehaviour.useHeadTrack;
}

void ZombieEatingBehaviour::ExitEatBehaviour() {
  if (Animator* animator = _animator.get()) animator->SetBool("Eating", false);
  currentHunger = Hunger;
  if (NavMeshAgent* agent = _GhastAgent.get()) agent->Resume();
  _timer = 0.0f;
  canEat = false;
  GhastZombieStateManager* manager = _stateManager.get();
  if (manager) {
    manager->chaseBehaviour.currentChasingTargetTag.clear();
    manager->chaseBehaviour.targetPosition = nullptr;
    // A zombie killed at its meal ends the meal dead: back to patrolling would wake the corpse.
    if (manager->currentZombieState != ZombieStates::Die)
      manager->currentZombieState = ZombieStates::Patrolling;
  }
  isEating = false;
  // The food source's own availability is the feeding AI's (GhastZombieFood); the zombie lets
  // go of its claim here.
  currentFoodSource = nullptr;
  if (manager && cacheHeadTrack) manager->chaseBehaviour.useHeadTrack = true;
  Log::Message("Belly Full");
}

GHAST_REGISTER_RECORD(ZombieEatingBehaviour) {
  type.Field("FoodTag", &ZombieEatingBehaviour::FoodTag);
  type.Field("Hunger", &ZombieEatingBehaviour::Hunger);
  type.Field("depletionRate", &ZombieEatingBehaviour::depletionRate);
  type.Field("replenishRate", &ZombieEatingBehaviour::replenishRate);
  type.Field("bellyFilledDuration", &ZombieEatingBehaviour::bellyFilledDuration);
}

}  // namespace ghast
