#pragma once

#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace ghast {

// The one live holder of the five mixer groups every sound of the game is routed to. The first
// one of the launch stays (and becomes persistent); copies placed in later scenes remove
// themselves when they are created.
class AudioManager : public Behaviour {
 public:
  static inline Ref<AudioManager> Instance;

  Ref<AudioMixerGroup> bgmMixer;     // music; its mixer exposes "MusicVol"
  Ref<AudioMixerGroup> sfxMixer;     // menu and general effects; its mixer exposes "SoundVol"
  Ref<AudioMixerGroup> playerMixer;  // the player's own sounds
  Ref<AudioMixerGroup> enemyMixer;   // enemies
  Ref<AudioMixerGroup> envMixer;     // items, pickups, impacts, the environment

  void OnCreate() override;
};

}  // namespace ghast
