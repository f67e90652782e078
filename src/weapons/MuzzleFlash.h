#pragma once

#include "platform/content/Template.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/reflection/AssetRef.h"
#include "platform/render/ParticleSystem.h"

namespace ghast {

// The flash at a firearm's barrel: one particle system made from a template when the firearm
// first runs, kept under the muzzle and played by every shot.
struct MuzzleFlash {
  AssetRef<Template> muzzleFlash;
  // The barrel's end; also where projectiles are launched from.
  Ref<Transform> muzzleFlashLocation;
  // The live system made from the template.
  Ref<ParticleSystem> flash;

  // Makes the flash on the "Weapon" layer (drawn by the weapon camera) at the muzzle. Without a
  // template or a muzzle there is no flash; shots work all the same.
  void SpawnMuzzleFlash();
  void PlayMuzzleFlash();
};

}  // namespace ghast
