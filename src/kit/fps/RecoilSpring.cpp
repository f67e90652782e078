/*
 * Kicks a weapon's local rotation on each shot and eases it back afterwards. Initialize must run
 * first, since without a weapon both Recoil and ReturnStep do nothing. Each kick is applied on top
 * of the current rotation, so quick shots add up until the return steps bring the weapon back to
 * what RestRotation picks.
 */
#include "kit/fps/RecoilSpring.h"

#include <algorithm>

#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/WeaponShooter.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {

void RecoilSpring::Initialize(Transform* weapon, WeaponShooter* shooter,
                              WeaponProceduralGambit* procedural) {
  weapon_ = weapon;
  shooter_ = shooter;
  procedural_ = procedural;
  // Without a procedural motion the weapon's present rotation is taken as its rest, so it must be
  // at rest when this runs.
  if (procedural)
    restRotation_ = procedural->restRotation();
  else if (weapon)
    restRotation_ = weapon->localRotation();
}

Quaternion RecoilSpring::RestRotation() const {
  if (const WeaponShooter* shooter = shooter_.get())
    if (!shooter->ironSightProperties.canTween)
      return QuaternionFromEuler(shooter->ironSightProperties.tweenRotation);
  return restRotation_;
}

void RecoilSpring::Recoil() {
  Transform* weapon = weapon_.get();
  if (!weapon) return;
  float kick = recoilAmount;
  if (const GambitFPSController* player = GambitFPSController::Instance.get())
    if (player->Inputs.ironsightInput) kick *= aimedRecoilFactor;
  // With the default values a shot from the hip climbs 3 degrees and strays up to 0.35 * 3 = 1.05
  // to either side; an aimed one climbs 1.2 and strays up to 0.42.
  const float sideways = weapon->world().random().Range(-sidewaysRecoil, sidewaysRecoil) * kick;
  // A negative turn about the weapon's right axis lifts the muzzle.
  weapon->SetLocalRotation(weapon->localRotation() *
                           QuaternionFromEuler(Vector3(-kick, sideways, 0.0f)));
}

void RecoilSpring::ReturnStep() {
  Transform* weapon = weapon_.get();
  if (!weapon) return;
  if (const WeaponProceduralGambit* procedural = procedural_.get();
      procedural && procedural->motionRunning())
    return;
  // The clamp keeps a long step from overshooting: at speed 10, a step of 0.02 s covers a fifth of
  // the remaining turn, and 0.1 s or more covers all of it.
  const float k = std::clamp(weapon->world().time().deltaTime() * returnSpeed, 0.0f, 1.0f);
  weapon->SetLocalRotation(glm::slerp(weapon->localRotation(), RestRotation(), k));
}

void RecoilSpring::returnToRot() {
  ReturnStep();
}

void RecoilSpring::returnToRot_Melee() {
  ReturnStep();
}

GHAST_REGISTER_RECORD(RecoilSpring) {
  type.Field("recoilAmount", &RecoilSpring::recoilAmount);
  type.Field("sidewaysRecoil", &RecoilSpring::sidewaysRecoil);
  type.Field("aimedRecoilFactor", &RecoilSpring::aimedRecoilFactor);
  type.Field("returnSpeed", &RecoilSpring::returnSpeed);
}

}  // namespace ghast
