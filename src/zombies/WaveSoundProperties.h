#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"
#include "zombies/WaveClipType.h"

namespace ghast {

class AudioSource;
class SceneObject;

// The wave spawner's sounds, played once each on a source of their own.
struct WaveSoundProperties {
  AssetRef<AudioClip> WaveStartClip;
  AssetRef<AudioClip> WaveEndClip;
  AssetRef<AudioClip> WaveFinishClip;

  // Adds the audio source to `host`, routed to the environment's mixer group when an audio
  // manager is live (else to no group).
  void Initialize(SceneObject& host);
  // Plays the clip of that kind once at volume 1; a missing clip or source plays nothing.
  void PlayClip(WaveClipType type);

 private:
  Ref<AudioSource> source;
};

}  // namespace ghast
