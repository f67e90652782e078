#pragma once

#include <string>

#include "kit/fps/WeaponType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/reflection/AssetRef.h"
#include "platform/ui/Sprite.h"

namespace ghast {

// One weapon the player carries, as the weapon handler lists it (and a save slot stores it).
struct WeaponClassification {
  Ref<Transform> WeaponObject;
  ghast::WeaponType WeaponType = ghast::WeaponType::Shooter;
  // The firearm's reserve, magazine size and magazine as a save slot keeps them.
  int Ammo = 0;
  int Capacity = 0;
  int CurrentAmmo = 0;
  std::string WeaponName;
  // The picture the weapon HUD shows while the weapon is in hand.
  AssetRef<Sprite> UIIcon;
  int Weapon_ID = 0;
  // Where a picked-up weapon sits under the camera, and where it sat before.
  Vector3 WeaponPosition{0.0f};
  Vector3 WeaponRotation{0.0f};
  Vector3 WeaponScale{1.0f};
  Vector3 originalWeaponPosition{0.0f};
  Vector3 originalWeaponRotation{0.0f};
  Vector3 originalWeaponScale{1.0f};
  bool hasSetPositions = false;
};

}  // namespace ghast
