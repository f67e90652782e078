#include "kit/fps/BulletHits.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

// The powerups manager answers this once it exists; until then no multiplier can be running.
int BulletHits::DamageMultiplier() {
  return 0;
}

void BulletHits::GiveDamage(SceneObject& target, Collider& collider, bool headshot) const {
  int damage = target.world().random().Range(minDamage, maxDamage);
  if (const int multiplier = DamageMultiplier(); multiplier != 0) damage *= multiplier;

  GhastZombieStateManager* zombie =
      target.CompareTag("GhastZombie") ? target.GetComponent<GhastZombieStateManager>() : nullptr;
  // A zombie's head collider rides on the kinematic body of its head bone, so the object hit is
  // the bone, not the zombie: the zombie is the nearest one above the collider.
  if (!zombie && headshot)
    zombie = collider.sceneObject().GetComponentInParent<GhastZombieStateManager>();
  if (zombie) {
    if (headshot)
      zombie->ZombieHealthStats.fullDamage();
    else
      zombie->ZombieHealthStats.onDamage(damage);
  }
  if (target.CompareTag("Player"))
    if (GambitFPSController* player = target.GetComponent<GambitFPSController>())
      player->Health.OnDamage(damage);
}

GHAST_REGISTER_RECORD(BulletHits) {
  type.Field("maxDamage", &BulletHits::maxDamage);
  type.Field("minDamage", &BulletHits::minDamage);
  type.Field("hits", &BulletHits::hits);
}

}  // namespace ghast
