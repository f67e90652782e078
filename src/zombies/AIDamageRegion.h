#pragma once

#include "platform/core/World.h"

namespace ghast {

class Collider;
class GhastZombieHealth;

// A trigger volume that hurts the zombies standing in it (a fire, a pit). The region has one
// clock, shared by every zombie inside: each staying zombie advances it by a physics step, and
// whichever finds it at 1 s or more takes the tick. The clock does not reset when zombies leave,
// so the first zombie to enter is hurt at once.
class AIDamageRegion : public Behaviour {
 public:
  // Damage of one tick.
  int DamagePerSecond = 2;

  void GiveDamage(GhastZombieHealth& Health);

  void Start() override { _timer = 1.0f; }
  void OnTriggerStay(Collider& other) override;

 private:
  float _timer = 1.0f;
};

}  // namespace ghast
