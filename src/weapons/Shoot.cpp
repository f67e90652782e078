/*
 * Registers a firearm's settings by name, together with its changing state, such as the ammunition
 * counts and the shot timer.
 */
#include "weapons/Shoot.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(Shoot) {
  type.Field("hitMask", &Shoot::hitMask);
  type.Field("ShootRange", &Shoot::ShootRange);
  type.Field("HearRange", &Shoot::HearRange);
  type.Field("fireRate", &Shoot::fireRate);
  type.Field("shakeCamera", &Shoot::shakeCamera);
  type.Field("shakeAmount", &Shoot::shakeAmount);
  type.Field("currentAmmo", &Shoot::currentAmmo);
  type.Field("ammoCapacity", &Shoot::ammoCapacity);
  type.Field("totalAmmo", &Shoot::totalAmmo);
  type.Field("canShoot", &Shoot::canShoot);
  type.Field("_timer", &Shoot::_timer);
  // WeaponProjectile copies this name at launch and uses it to return the bullet to the right
  // pool.
  type.Field("ProjectileName", &Shoot::ProjectileName);
  type.Field("ProjectileForce", &Shoot::ProjectileForce);
  type.Field("Spread", &Shoot::Spread);
}

}  // namespace ghast
