/*
 * Registers the place and its limit; currentlySpawned is a running count and is left out.
 */
#include "zombies/WaveSpawnPoint.h"

#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(WaveSpawnPoint) {
  type.Field("SpawnPoint", &WaveSpawnPoint::SpawnPoint);
  type.Field("maxAllowed", &WaveSpawnPoint::maxAllowed);
}

}  // namespace ghast
