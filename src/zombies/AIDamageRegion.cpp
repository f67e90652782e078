/*
 * Turns the physics engine's stay callbacks into timed damage on the zombies' health records.
 */
#include "zombies/AIDamageRegion.h"

#include "platform/physics/Collider.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void AIDamageRegion::OnTriggerStay(Collider& other) {
  SceneObject& object = other.sceneObject();
  if (!object.CompareTag("GhastZombie")) return;
  if (GhastZombieStateManager* zombie = object.GetComponent<GhastZombieStateManager>())
    GiveDamage(zombie->ZombieHealthStats);
}

void AIDamageRegion::GiveDamage(GhastZombieHealth& Health) {
  // The call that deals damage adds no time. With steps of 0.25 s and one zombie, four calls bring
  // the clock from 0 to 1 and the fifth hurts.
  if (_timer >= 1.0f) {
    Health.onDamage(DamagePerSecond);
    _timer = 0.0f;
  } else {
    _timer += world().time().fixedDeltaTime();
  }
}

GHAST_REGISTER_COMPONENT(AIDamageRegion) {
  type.Field("DamagePerSecond", &AIDamageRegion::DamagePerSecond);
}

}  // namespace ghast
