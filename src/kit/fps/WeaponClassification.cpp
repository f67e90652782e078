/*
 * Registers every field of the weapon record with the reflection registry under its C++ name, so
 * that code working through reflection can reach the fields by name; defaults stay with the
 * struct's initialisers.
 */
#include "kit/fps/WeaponClassification.h"

#include "platform/reflection/Registration.h"

namespace ghast {

// A member added to the struct must be listed here too before reflection can see it. Each string
// is the name a field is looked up by, so it has to change together with whatever uses that name.
GHAST_REGISTER_RECORD(WeaponClassification) {
  type.Field("WeaponObject", &WeaponClassification::WeaponObject);
  type.Field("WeaponType", &WeaponClassification::WeaponType);
  type.Field("Ammo", &WeaponClassification::Ammo);
  type.Field("Capacity", &WeaponClassification::Capacity);
  type.Field("CurrentAmmo", &WeaponClassification::CurrentAmmo);
  type.Field("WeaponName", &WeaponClassification::WeaponName);
  type.Field("UIIcon", &WeaponClassification::UIIcon);
  type.Field("Weapon_ID", &WeaponClassification::Weapon_ID);
  type.Field("WeaponPosition", &WeaponClassification::WeaponPosition);
  type.Field("WeaponRotation", &WeaponClassification::WeaponRotation);
  type.Field("WeaponScale", &WeaponClassification::WeaponScale);
  type.Field("originalWeaponPosition", &WeaponClassification::originalWeaponPosition);
  type.Field("originalWeaponRotation", &WeaponClassification::originalWeaponRotation);
  type.Field("originalWeaponScale", &WeaponClassification::originalWeaponScale);
  type.Field("hasSetPositions", &WeaponClassification::hasSetPositions);
}

}  // namespace ghast
