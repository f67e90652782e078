#pragma once

namespace ghast {

// How a firearm reaches its target: an instant ray from the weapon camera, or a pooled physical
// projectile launched from the muzzle.
enum class ShootingType { Raycast = 0, Projectile = 1 };

}  // namespace ghast
