#pragma once

#include "platform/core/Ref.h"

namespace ghast {

class Transform;

// A place where released zombies appear (they become its children), and how many living
// zombies of the current wave may stand on it.
struct WaveSpawnPoint {
  Ref<Transform> SpawnPoint;
  int maxAllowed = 2;
  // Living zombies released here in the current wave.
  int currentlySpawned = 0;
};

}  // namespace ghast
