#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;
class Transform;

// A scene zombie's hunger and feeding, held by the state manager as `eatingBehaviour`. Any
// interruption of a meal (a hit, a new target) counts as a full meal: ExitEatBehaviour.
struct ZombieEatingBehaviour {
  // Tag of food sources.
  std::string FoodTag = "Food";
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
  // The chase record's `useHeadTrack` as it was at creation.
  bool cacheHeadTrack = false;

  // Called by the state manager when the zombie is created: keeps the references, starts full.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // Ends a meal (or a walk to food) as if the zombie were full: it goes back to patrolling (a
  // dead zombie stays dead) and is full again for `bellyFilledDuration`.
  void ExitEatBehaviour();

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
