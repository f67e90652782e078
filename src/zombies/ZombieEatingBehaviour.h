#pragma once

#include <string>

#include "platform/content/Template.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"
#include "platform/routines/Routine.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;
class ParticleSystem;
class Transform;

// A scene zombie's hunger and feeding, held by the state manager as `eatingBehaviour`. A zombie
// is full for `bellyFilledDuration` seconds after its creation or a meal; then its satiation
// falls and, while it is below `Hunger`, the zombie takes the free food it sees, walks to it and
// feeds until it is (nearly) full. Any interruption of a meal (a hit, a new target) counts as a
// full meal: ExitEatBehaviour.
struct ZombieEatingBehaviour {
  // Tag of food sources.
  std::string FoodTag = "Food";
  // The feeding effect, copied onto the zombie's head at creation.
  AssetRef<Template> EatingPfx;
  // The food the zombie is going to or eating.
  Ref<Transform> currentFoodSource;
  // Full satiation; the zombie is hungry while `currentHunger` is below it.
  float Hunger = 100.0f;
  float currentHunger = 100.0f;
  // Satiation lost per second once the belly-full time is over, and gained per second eating.
  float depletionRate = 3.0f;
  float replenishRate = 6.0f;
  // Seconds after creation or a meal before satiation starts to fall.
  float bellyFilledDuration = 15.0f;
  // Belly-full clock.
  float _timer = 0.0f;
  bool isEating = false;
  // Raised once satiation has started to fall; cleared after a meal.
  bool canEat = false;
  // The zombie's own copy of `EatingPfx`, stopped until it feeds.
  Ref<ParticleSystem> Pfx;
  // The chase record's `useHeadTrack` as it was at creation.
  bool cacheHeadTrack = false;

  // Called by the state manager when the zombie is created: keeps the references, starts full
  // and puts the feeding effect on the zombie's head.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The hunger routine, started on the state manager: once a frame, except while feeding.
  Routine DepleteHunger();
  // The action of `Eating`, every physics step: feeds while hungry and ends the meal once
  // satiation is within 1 of `Hunger`.
  void Eat();
  // One step of feeding: satiation rises by `replenishRate` per second; the zombie stands, the
  // animator's "Eating" is on and the effect plays once the biting state has begun.
  void StartEatBehaviour();
  // Ends a meal (or a walk to food) as if the zombie were full: the food is free again, the
  // zombie goes back to patrolling (a dead zombie stays dead) and is full again for
  // `bellyFilledDuration`.
  void ExitEatBehaviour();

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
