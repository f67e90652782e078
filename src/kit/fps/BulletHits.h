#pragma once

#include <vector>

#include "weapons/hitInfo.h"

namespace ghast {

class Collider;
class SceneObject;

// A firearm's damage and its impact effects per tag. Every shot draws its damage afresh.
struct BulletHits {
  int maxDamage = 0;  // excluded from the draw (equal bounds give minDamage)
  int minDamage = 0;
  std::vector<hitInfo> hits;

  // The whole-number amount of the running damage-multiplier powerup, 0 while none runs.
  static int DamageMultiplier();
  // Damage for one hit on `target` (the object that carries the body of `collider`, or the
  // collider's own object): a zombie takes the draw, or dies at once when `headshot`; the
  // player takes the draw. A head collider finds its zombie above it.
  void GiveDamage(SceneObject& target, Collider& collider, bool headshot) const;
};

}  // namespace ghast
