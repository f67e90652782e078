/*
 * Keeps a zombie's satiation in `currentHunger`, which a per-frame routine drains and a
 * per-physics-step action refills. DepleteHunger runs the belly-full clock, then drains and raises
 * `canEat`; Eat feeds through StartEatBehaviour until ExitEatBehaviour ends the meal and restarts
 * the clock. `isEating` separates the two sides: while it is set the routine neither drains nor
 * counts. Ending a meal also rewrites the chase target and the manager's state.
 */
#include "zombies/ZombieEatingBehaviour.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/RoutineWait.h"
#include "zombies/GhastZombieFood.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void ZombieEatingBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
  currentHunger = Hunger;
  if (!mgr) return;
  cacheHeadTrack = mgr->chaseBehaviour.useHeadTrack;
  if (!EatingPfx) return;
  Transform* head = anim ? anim->GetBoneTransform(HumanBone::Head) : nullptr;
  // Without an animator or a head bone the effect hangs from the zombie's own transform instead.
  SceneObject* copy = Instantiate(mgr->world(), *EatingPfx, head ? head : &mgr->transform());
  if (!copy) return;
  copy->transform().SetLocalPosition(Vector3(0.0f));
  copy->transform().SetLocalEulerAngles(Vector3(0.0f));
  ParticleSystem* effect = copy->GetComponentInChildren<ParticleSystem>();
  if (effect) effect->Stop(true, true);
  Pfx = effect;
}

Routine ZombieEatingBehaviour::DepleteHunger() {
  for (;;) {
    const GhastZombieStateManager* manager = _stateManager.get();
    if (!manager) co_return;
    if (!isEating) {
      const float dt = manager->world().time().deltaTime();
      // With the defaults nothing falls for 15 seconds, then 3 points go per second: about 33
      // seconds later 100 has come down to 1, and the remainder is snapped to 0.
      if (_timer >= bellyFilledDuration) {
        currentHunger -= depletionRate * dt;
        if (currentHunger <= 1.0f) currentHunger = 0.0f;
        canEat = true;
      } else {
        _timer += dt;
      }
      currentHunger = std::clamp(currentHunger, 0.0f, Hunger);
    }
    // Outside the `isEating` test, so the routine still yields each frame during a meal instead of
    // spinning.
    co_await NextFrame();
  }
}

void ZombieEatingBehaviour::Eat() {
  if (currentHunger < Hunger && canEat) {
    StartEatBehaviour();
    // From 40, at 6 points per second, a meal takes about 9.8 seconds: at 99 the exit supplies the
    // last point.
    if (currentHunger >= Hunger - 1.0f) ExitEatBehaviour();
  }
  currentHunger = std::clamp(currentHunger, 0.0f, Hunger);
}

void ZombieEatingBehaviour::StartEatBehaviour() {
  GhastZombieStateManager* manager = _stateManager.get();
  if (!manager) return;
  currentHunger += replenishRate * manager->world().time().fixedDeltaTime();
  isEating = true;
  Animator* animator = _animator.get();
  if (animator) animator->SetBool("Eating", true);
  if (NavMeshAgent* agent = _GhastAgent.get()) agent->Stop();
  if (cacheHeadTrack) manager->chaseBehaviour.useHeadTrack = false;
  // Tested at each feeding step, because the animator may reach the biting state later than the
  // meal starts; the `isPlaying` check avoids restarting a running effect.
  if (ParticleSystem* effect = Pfx.get();
      effect && animator && !effect->isPlaying() &&
      animator->GetCurrentAnimatorStateInfo(0).IsName("Biting Loop"))
    effect->Play();
}

void ZombieEatingBehaviour::ExitEatBehaviour() {
  if (Animator* animator = _animator.get()) animator->SetBool("Eating", false);
  currentHunger = Hunger;
  if (NavMeshAgent* agent = _GhastAgent.get()) agent->Resume();
  // The clock and `canEat` go back together, so Eat does nothing more until DepleteHunger has
  // counted the whole belly-full time again.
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
  // The claim is released through `currentFoodSource`, so the reference may be dropped only
  // afterwards. It can be null here, and then there is nothing to release.
  if (Transform* food = currentFoodSource.get())
    if (GhastZombieFood* source = food->GetComponent<GhastZombieFood>())
      source->ToggleFoodAvailability(FoodAvailability::Available);
  currentFoodSource = nullptr;
  // Restored only if it was on at creation, so a zombie set up without head tracking does not gain
  // it by eating.
  if (manager && cacheHeadTrack) manager->chaseBehaviour.useHeadTrack = true;
  if (ParticleSystem* effect = Pfx.get()) effect->Stop();
  Log::Message("Belly Full");
}

GHAST_REGISTER_RECORD(ZombieEatingBehaviour) {
  type.Field("FoodTag", &ZombieEatingBehaviour::FoodTag);
  type.Field("EatingPfx", &ZombieEatingBehaviour::EatingPfx);
  type.Field("Hunger", &ZombieEatingBehaviour::Hunger);
  type.Field("depletionRate", &ZombieEatingBehaviour::depletionRate);
  type.Field("replenishRate", &ZombieEatingBehaviour::replenishRate);
  type.Field("bellyFilledDuration", &ZombieEatingBehaviour::bellyFilledDuration);
}

}  // namespace ghast
