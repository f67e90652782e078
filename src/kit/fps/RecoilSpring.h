#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ghast {

class WeaponProceduralGambit;
class WeaponShooter;

// The kick of a shot and the spring that turns the weapon back to its rest rotation (its aimed
// rotation while a firearm is aimed). It leaves the weapon alone while the weapon's own
// equip or reload motion moves it.
struct RecoilSpring {
  // Degrees the muzzle climbs per shot, and a random sideways share of it.
  float recoilAmount = 3.0f;
  float sidewaysRecoil = 0.35f;
  // The share of the kick left while aiming down sights.
  float aimedRecoilFactor = 0.4f;
  // How quickly the weapon turns back (per second).
  float returnSpeed = 10.0f;

  // The weapon it turns, its firearm (none for a melee weapon) and its procedural motion.
  void Initialize(Transform* weapon, WeaponShooter* shooter, WeaponProceduralGambit* procedural);
  // One shot's kick.
  void Recoil();
  // The firearm's return step, once per physics step.
  void returnToRot();
  // The melee weapon's return step, once per frame.
  void returnToRot_Melee();

 private:
  Quaternion RestRotation() const;
  void ReturnStep();

  Ref<Transform> weapon_;
  Ref<WeaponShooter> shooter_;
  Ref<WeaponProceduralGambit> procedural_;
  Quaternion restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ghast
