/*
 * Keeps the claim on a food source and notes which zombie arrives while it is claimed.
 */
#include "zombies/GhastZombieFood.h"

#include "platform/physics/Collider.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

// Sets the given state and does not flip it; _Zombie keeps its last value.
void GhastZombieFood::ToggleFoodAvailability(FoodAvailability value) {
  _availability = value;
}

void GhastZombieFood::OnTriggerEnter(Collider& other) {
  if (_availability != FoodAvailability::UnAvailable ||
      !other.sceneObject().CompareTag("GhastZombie"))
    return;
  // The tag is checked on the collider's own object, while the state manager may sit on a parent.
  if (auto* zombie = other.sceneObject().GetComponentInParent<GhastZombieStateManager>())
    _Zombie = zombie;
}

GHAST_REGISTER_ENUM(FoodAvailability, {{"Available", 0}, {"UnAvailable", 1}});

GHAST_REGISTER_COMPONENT(GhastZombieFood) {
  type.Field("_availability", &GhastZombieFood::_availability);
  type.Method("ToggleFoodAvailability", &GhastZombieFood::ToggleFoodAvailability);
}

}  // namespace ghast
