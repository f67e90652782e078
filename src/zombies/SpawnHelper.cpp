/*
 * Holds a released zombie's link to its spawner and undoes it on death. Initialize must have run
 * first, since DetachFromWave works from the stored spawner, point and wave index: it lowers the
 * point's count, erases the zombie from the wave list and then starts a wave routine, which reads
 * both.
 */
#include "zombies/SpawnHelper.h"

#include <algorithm>

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineHandle.h"
#include "zombies/WaveSpawner.h"

namespace ghast {

void SpawnHelper::Initialize(Transform* t, int w, Transform* p, WaveSpawner* ws) {
  Target = t;
  _myWave = w;
  _mySpawnPoint = p;
  _waveSpawner = ws;
}

void SpawnHelper::DetachFromWave() {
  WaveSpawner* spawner = _waveSpawner.get();
  Transform* point = _mySpawnPoint.get();
  if (!spawner || !point) return;
  for (WaveSpawnPoint& entry : spawner->_SpawnPoints) {
    if (entry.SpawnPoint.get() != point) continue;
    --entry.currentlySpawned;
    if (_myWave >= 0 && _myWave < static_cast<int>(spawner->_Waves.size())) {
      auto& zombies = spawner->_Waves[static_cast<std::size_t>(_myWave)]._myZombies;
      const auto it = std::find(zombies.begin(), zombies.end(), Ref<SceneObject>(&sceneObject()));
      if (it != zombies.end()) zombies.erase(it);
    }
    // Passes false because a refill in mid-wave must not announce the wave again; StartWave turns
    // it to true itself when this death ended the wave.
    spawner->StartRoutine(spawner->StartWave(false));
  }
}

GHAST_REGISTER_COMPONENT(SpawnHelper) {
  type.Field("_myWave", &SpawnHelper::_myWave);
  type.Field("_mySpawnPoint", &SpawnHelper::_mySpawnPoint);
  type.Field("_waveSpawner", &SpawnHelper::_waveSpawner);
  type.Field("Target", &SpawnHelper::Target);
}

}  // namespace ghast
