#pragma once

#include <string>

#include "kit/fps/BulletHits.h"
#include "kit/fps/RecoilSpring.h"
#include "kit/fps/ShootingType.h"
#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "weapons/AddForceToRigidbodies.h"
#include "weapons/IronSight.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/Shoot.h"
#include "weapons/WeaponSounds.h"

namespace ghast {

class GambitFPSController;
class WeaponProceduralGambit;

// A firearm under the player's camera. Every physics step, unless the weapon is being taken out
// or put away, it turns the recoil back, fires while the trigger is held (one cartridge from
// the ammunition manager per shot, at most `fireRate` shots a second) and aims down sights on
// the player's wish. A shot is a ray from the weapon camera or a pooled projectile from the
// muzzle; what it hits takes the shot's damage, shows its impact effect and is pushed.
class WeaponShooter : public Behaviour {
 public:
  std::string WeaponName;
  // Names the weapon to the inventory's weapon slots.
  int Weapon_ID = 0;
  ShootingType _ShootingType = ShootingType::Raycast;
  // The camera above the weapon: rays start at it and hits push along its forward.
  Ref<Camera> weaponCam;
  Shoot shooterProperties;
  BulletHits bulletHitProperties;
  AddForceToRigidbodies addForceProperties;
  IronSight ironSightProperties;
  MuzzleFlash muzzleProperties;
  WeaponSounds weaponSoundProperties;
  RecoilSpring recoilProperties;

  // One hit of a ray, or the confirming ray of a projectile: impact effects of `hits` for the
  // object's tag, damage (a head collider tagged "GhastZombieHead" kills a zombie outright) and
  // a push of the body along the weapon camera's forward.
  void OnHit(const RaycastHit& hit, const BulletHits& hits);
  // The player holding this firearm (the controller above it), or null.
  GambitFPSController* Owner() const;
  // Where shots leave the barrel: the muzzle, or the weapon itself without one.
  Vector3 MuzzlePosition() const;
  // The direction hits push along: the weapon camera's forward, or the weapon's without one.
  Vector3 ShotDirection() const;

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool ShotRefused() const;
  void Fire();
  void FireRay();
  void FireProjectile();
  void ReportWeaponState(bool triggerHeld) const;

  Ref<WeaponProceduralGambit> procedural_;
};

}  // namespace ghast
