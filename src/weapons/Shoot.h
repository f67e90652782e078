#pragma once

#include <string>

#include "platform/physics/LayerMask.h"

namespace ghast {

// A firearm's shooting settings and its ammunition counts. The counts are kept by the
// ammunition manager while the firearm is in hand and travel with the firearm when it is put
// away.
struct Shoot {
  // The layers a shot ray can hit.
  LayerMask hitMask;
  float ShootRange = 100.0f;
  // The player's noise radius while shooting; handed to the noise sensor when the firearm first
  // runs.
  float HearRange = 20.0f;
  // At most this many shots a second.
  float fireRate = 10.0f;
  // Shake the camera when a shot hits something.
  bool shakeCamera = true;
  float shakeAmount = 0.75f;
  int currentAmmo = 0;   // in the magazine
  int ammoCapacity = 0;  // magazine size
  int totalAmmo = 0;     // reserve
  // The magazine is not empty.
  bool canShoot = false;
  // Seconds since the last shot.
  float _timer = 0.0f;
  // The pool projectiles are taken from, and the force that pushes them every physics step.
  std::string ProjectileName = "Bullet";
  float ProjectileForce = 100.0f;
  // Kept for the scene author's files; no shot reads it.
  float Spread = 0.2f;
};

}  // namespace ghast
