#pragma once

#include "platform/core/World.h"
#include "zombies/FoodAvailability.h"

namespace ghast {

class GhastZombieStateManager;

// A food source: an object tagged with the zombies' food tag ("Food"), on the physics layer
// "Food", with a trigger collider. A hungry zombie that sees it free claims it (it is then
// `UnAvailable` to the others), walks to it and feeds; the end of the meal frees it again.
class GhastZombieFood : public Behaviour {
 public:
  FoodAvailability _availability = FoodAvailability::Available;
  // The last zombie that touched the food while it was claimed.
  Ref<GhastZombieStateManager> _Zombie;

  void ToggleFoodAvailability(FoodAvailability value);

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ghast
