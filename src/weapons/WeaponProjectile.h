#pragma once

#include <string>

#include "kit/fps/BulletHits.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace ghast {

class WeaponShooter;

// A pooled physical bullet of a projectile firearm; it needs a rigid body and a collider on its
// own object. Launched by the firearm, it is pushed along the muzzle's direction every physics
// step until it touches something other than the player who fired it (the firearm then resolves
// what a ray from the muzzle through the bullet meets) or five seconds pass; either way it goes
// back to its pool, once per launch.
class WeaponProjectile : public Behaviour {
 public:
  float forceAmt = 0.0f;
  BulletHits bulletHitProperties;
  Ref<Rigidbody> _rBody;
  Ref<Collider> _col;
  Ref<WeaponShooter> _shooterWeapon;
  Ref<Camera> weaponCam;
  Ref<Transform> muzzleFlashLoc;

  // A launch by `shooter`, just taken from the pool at the muzzle.
  void Initialize(float force, const BulletHits& hits, WeaponShooter* shooter);
  // Back to the pool it was taken from; does nothing if this launch has already ended.
  void AddBackToQueue();
  bool inFlight() const { return inFlight_; }

  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool IsShooter(const Collider& other) const;

  bool inFlight_ = false;
  int launch_ = 0;
  std::string poolName_ = "Bullet";
};

}  // namespace ghast
