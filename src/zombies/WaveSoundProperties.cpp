/*
 * Plays the wave clips through an audio source that Initialize adds to the host object. Initialize
 * has to come before PlayClip, which is silent while there is no source.
 */
#include "zombies/WaveSoundProperties.h"

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void WaveSoundProperties::Initialize(SceneObject& host) {
  AudioSource* added = host.AddComponent<AudioSource>();
  if (AudioManager* audio = AudioManager::Instance.get())
    added->outputAudioMixerGroup = audio->envMixer;
  source = added;
}

void WaveSoundProperties::PlayClip(WaveClipType type) {
  const AssetRef<AudioClip>* clip = nullptr;
  switch (type) {
    case WaveClipType::Start:
      clip = &WaveStartClip;
      break;
    case WaveClipType::End:
      clip = &WaveEndClip;
      break;
    case WaveClipType::Finish:
      clip = &WaveFinishClip;
      break;
  }
  AudioSource* player = source.get();
  // A value outside the enum leaves clip null, so it is silent like an unassigned clip.
  if (clip && *clip && player) player->PlayOneShot(*clip, 1.0f);
}

// The numbers repeat those of WaveClipType and have to change with them.
GHAST_REGISTER_ENUM(WaveClipType, {{"Start", 0}, {"End", 1}, {"Finish", 2}});

GHAST_REGISTER_RECORD(WaveSoundProperties) {
  type.Field("WaveStartClip", &WaveSoundProperties::WaveStartClip);
  type.Field("WaveEndClip", &WaveSoundProperties::WaveEndClip);
  type.Field("WaveFinishClip", &WaveSoundProperties::WaveFinishClip);
}

}  // namespace ghast
