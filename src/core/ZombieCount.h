#pragma once

#include "platform/core/World.h"

namespace ghast {

// The kills of the current level. Each level scene carries one; it dies with its scene and
// counts from 0 when it first runs.
class ZombieCount : public Behaviour {
 public:
  static inline Ref<ZombieCount> Instance;

  int ZombieKilled = 0;

  void AddZombieCount(int amount) { ZombieKilled += amount; }
  void Reset() { ZombieKilled = 0; }

  void OnCreate() override;
  void Start() override { ZombieKilled = 0; }
};

}  // namespace ghast
