#pragma once

#include "platform/core/World.h"

namespace ghast {

class WaveSpawner;

// Added by the wave spawner to every zombie it releases: ties the zombie to its wave and spawn
// point, and names what it chases. A zombie without one was placed in the scene and touches no
// wave when it dies.
class SpawnHelper : public Behaviour {
 public:
  int _myWave = 0;
  Ref<Transform> _mySpawnPoint;
  Ref<WaveSpawner> _waveSpawner;
  // What the zombie chases.
  Ref<Transform> Target;

  void Initialize(Transform* t, int w, Transform* p, WaveSpawner* ws);
  // Called by the zombie's death: frees its place at the spawn point, takes it out of its wave
  // and lets the spawner release more zombies or start the next wave.
  void DetachFromWave();
};

}  // namespace ghast
