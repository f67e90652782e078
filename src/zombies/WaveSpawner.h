#pragma once

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "zombies/Wave.h"
#include "zombies/WaveSoundProperties.h"
#include "zombies/WaveSpawnPoint.h"

namespace ghast {

class CanvasGroup;
class Template;

// The waves of a survival level, one spawner per scene. When it first runs it creates every
// zombie of every wave, inactive under itself; after `WaveStartDelay` it releases the current
// wave's zombies at the spawn points near `Target`, each as far as the points have room. Every
// death frees a place and releases the next waiting zombie at once; when a wave's last zombie
// dies, the next wave follows after the delay, with a banner and a sound. After the last wave
// the level is won (unless `GameWinOnEnd` is off). The banner is the canvas group of the object
// named "WavesHUD", with a text below it.
//
// Several wave routines may run at once (one per death); each reads the shared counters when it
// runs. The level is won once: a wave routine that finds every wave already over ends quietly.
class WaveSpawner : public Behaviour {
 public:
  // The most recently created spawner.
  static inline Ref<WaveSpawner> Instance;

  // What zombies spawn around and released zombies chase; none: the object tagged "Player".
  Ref<Transform> Target;
  // A spawn point is used only within this distance of `Target`, in metres.
  float maxSpawnDistance = 15.0f;
  // Seconds a wave banner stays fully visible.
  float UIDuration = 2.0f;
  // Seconds before a wave's first release.
  float WaveStartDelay = 5.0f;
  // In play order.
  std::vector<Wave> _Waves;
  // In priority order.
  std::vector<WaveSpawnPoint> _SpawnPoints;
  WaveSoundProperties _soundProperties;
  int _currentWave = 0;
  // Zombies of the current wave released so far.
  int _currentWaveTotalZombies = 0;
  // Zombies created for all waves together.
  int _totalZombiesSpawned = 0;
  int tabCount = 0;
  bool GameWinOnEnd = true;

  // The level-start creation: one zombie per template of every wave, then every wave topped up
  // to its size by random draws among its templates.
  void InitializeWaves();
  void SpawnAllWaves();
  // The wave routine: ends a wave whose zombies are all dead (and the level after the last
  // one), then waits out the start delay and releases the current wave's waiting zombies.
  Routine StartWave(bool shouldPlayStartClip);
  void StartWaveRoutine(bool shouldPlayStartClip);
  // Releases the current wave's waiting zombies while the spawn points have room.
  void SpawnThisWaveZombies(bool shouldPlayStartClip);
  // The first spawn point in list order with room and within reach of `Target` (its count of
  // spawned zombies grows by one), or null.
  Transform* DetermineSpawnPoint();
  // Fades the banner in with `text`, holds it `UIDuration` seconds, fades it out.
  Routine WaveUIText(std::string text);

  void OnCreate() override;
  void Start() override;

 private:
  void CreateZombie(int wave, const Template& source);
  void ShowBanner(std::string text);

  float _delayTimer = 0.0f;
  Ref<CanvasGroup> WavesHUD;
};

}  // namespace ghast
