/*
 * Passes playback requests from a component to the world's AudioSystem, which holds the voices;
 * the source itself keeps only settings. Starting a sound or enabling the source creates the
 * system when it is missing, while stopping, pausing, seeking and queries merely look it up and do
 * nothing, or report silence, without it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  // A null clip is skipped silently, and what the source was playing goes on.
  if (AudioClip* c = clip.get()) world().GetOrAddSystem<AudioSystem>().Play(*this, *c, 1.0f, false);
}

void AudioSource::Stop() {
  if (auto* system = world().GetSystem<AudioSystem>()) system->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* system = world().GetSystem<AudioSystem>()) system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (auto* system = world().GetSystem<AudioSystem>()) system->SetPaused(*this, false);
}

// Unlike Play, a null clip logs a warning. The final `true` makes the voice an extra one, so the
// main clip is not replaced.
void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot was called with a null AudioClip.");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source");
    return;
  }
  world().GetOrAddSystem<AudioSystem>().Play(*this, *oneShot, volumeScale, true);
}

bool AudioSource::isPlaying() const {
  const auto* system = world().GetSystem<AudioSystem>();
  return system && system->IsPlaying(*this);
}

float AudioSource::time() const {
  const auto* system = world().GetSystem<AudioSystem>();
  return system ? system->TimeOf(*this) : 0.0f;
}

// Moves only the main clip; running one-shots keep their place.
void AudioSource::SetTime(float seconds) {
  if (auto* system = world().GetSystem<AudioSystem>()) system->Seek(*this, seconds);
}

void AudioSource::PlayClipAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position,
                                  float volume) {
  // Being static, this has no object to take a world from and uses the current one.
  World* world = World::Current();
  if (!clip || !world) return;
  SceneObject& o = world->CreateObject("One shot audio");
  o.transform().SetPosition(position);
  auto* source = o.AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->spatialBlend = 1.0f;
  // Lets AudioSystem destroy the object once its last voice has ended. The settings are filled in
  // before Play, which needs the clip.
  source->destroyWhenDone_ = true;
  source->Play();
}

void AudioSource::OnEnable() {
  world().GetOrAddSystem<AudioSystem>();
  if (playOnAwake && clip) Play();
}

// Drops the voices entirely, so enabling the source again does not resume them; with playOnAwake
// the clip starts over.
void AudioSource::OnDisable() {
  Stop();
}

GHAST_REGISTER_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip);
  type.Field("volume", &AudioSource::volume);
  type.Field("pitch", &AudioSource::pitch);
  type.Field("loop", &AudioSource::loop);
  type.Field("playOnAwake", &AudioSource::playOnAwake);
  type.Field("mute", &AudioSource::mute);
  type.Field("spatialBlend", &AudioSource::spatialBlend);
  type.Field("minDistance", &AudioSource::minDistance);
  type.Field("maxDistance", &AudioSource::maxDistance);
  type.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
  type.Method("Pause", &AudioSource::Pause);
  type.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace ghast
