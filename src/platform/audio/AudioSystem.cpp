/*
 * Keeps the list of playing voices and, in each render phase, moves them forward in time and sends
 * the device a fresh snapshot. A voice refers to its source weakly but shares the samples, and the
 * source's volume, pitch, loop and position are read again every frame. Sources add and remove
 * voices through Play and Stop; listeners register themselves, and the first live one is used for
 * placement. The device is never null after construction, as a silent one stands in.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast {

AudioSystem::AudioSystem(World& world) : world_(world) {
  world_.SubscribePhase(FramePhase::Render, this);
  // A headless world goes straight to the silent device, with no attempt to open a real one and no
  // warning.
  if (!world_.options().headless) {
    std::string error;
    device_ = SdlAudioDevice::Open(error);
    if (!device_) Log::EngineWarning("audio: no sound device (" + error + "), playing silently");
  }
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem::~AudioSystem() = default;

// Null selects the silent device, so the submit calls need no check.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::SetMasterVolume(float volume) {
  if (!std::isnan(volume)) masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::OnShutdown() {
  // The empty submit tells the device that every voice has stopped; clearing the list alone would
  // not reach it.
  voices_.clear();
  device_->Submit({});
}

// ---------------------------------------------------------------- voices

AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) {
  for (Voice& v : voices_)
    if (!v.oneShot && v.source.get() == &source) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) const {
  for (const Voice& v : voices_)
    if (!v.oneShot && v.source.get() == &source) return &v;
  return nullptr;
}

void AudioSystem::Play(AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) {
  // A source has at most one main voice, so playing again replaces it, while one-shots pile up
  // beside it. The fresh id makes the device treat a restart as a new voice.
  if (!oneShot)
    std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source.get() == &source; });
  Voice v{.id = nextVoiceId_++,
          .source = &source,
          .samples = clip.data(),
          .channels = clip.channels(),
          .frequency = clip.frequency(),
          .length = static_cast<double>(clip.length())};
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  v.startFrame = world_.time().frameCount();
  voices_.push_back(std::move(v));
}

void AudioSystem::Stop(AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source.get() == &source; });
}

void AudioSystem::SetPaused(AudioSource& source, bool paused) {
  // Marks only voices that exist now; a sound started later on the same source begins unpaused.
  for (Voice& v : voices_)
    if (v.source.get() == &source) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return !v.paused && v.source.get() == &source; });
}

float AudioSystem::TimeOf(const AudioSource& source) const {
  const Voice* v = MainVoice(source);
  return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioSystem::Seek(AudioSource& source, float seconds) {
  if (Voice* v = MainVoice(source)) {
    v->position = std::clamp(static_cast<double>(seconds), 0.0, v->length);
    // The device ignores startSeconds for a voice it already knows unless this counter changes, so
    // without the step the jump would not be heard.
    ++v->seek;
  }
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  // Also sweeps out references to listeners that no longer exist.
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

// ---------------------------------------------------------------- the frame

void AudioSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Render) return;
  // Advancing first keeps voices that ended this frame out of the submitted list.
  Advance();
  SubmitToDevice();
}

void AudioSystem::Advance() {
  const double dt = world_.time().unscaledDeltaTime();
  const int frame = world_.time().frameCount();
  std::vector<Ref<AudioSource>> finished;
  std::erase_if(voices_, [&](Voice& v) {
    AudioSource* source = v.source.get();
    if (!source) return true;
    // A voice started this frame is first submitted at its starting position; counting the frame's
    // delta would skip time before it was ever heard.
    if (v.paused || v.startFrame == frame) return false;
    v.position += dt * std::max(0.0f, source->pitch);
    // The small tolerance absorbs rounding from summing many frame times.
    if (v.position < v.length - 1e-9) return false;
    if (!v.oneShot && source->loop && v.length > 0.0) {
      // Keeps the overshoot so that the loop stays in time: position 2.1 in a 2-second clip
      // becomes 0.1. The length test above keeps an empty clip from dividing by zero.
      v.position = std::fmod(v.position, v.length);
      return false;
    }
    // Only noted here, because destroying the object can lead to Stop, which would change voices_
    // while erase_if is walking it.
    if (source->destroyWhenDone_) finished.push_back(source);
    return true;
  });
  // Temporary one-shot objects leave once nothing of theirs sounds any more.
  for (const Ref<AudioSource>& s : finished)
    if (s && !IsPlaying(*s)) world_.Destroy(&s->sceneObject());
}

void AudioSystem::SubmitToDevice() {
  const AudioListener* listener = nullptr;
  // Takes the earliest added listener that still exists.
  for (const Ref<AudioListener>& l : listeners_)
    if (l) {
      listener = l.get();
      break;
    }
  std::vector<DeviceVoice> out;
  out.reserve(voices_.size());
  for (const Voice& v : voices_) {
    const AudioSource* s = v.source.get();
    if (!s) continue;
    float gain = s->mute ? 0.0f : s->volume * v.volumeScale * masterVolume_;
    if (const AudioMixerGroup* group = s->outputAudioMixerGroup.get())
      gain *= group->EffectiveGain();
    float pan = 0.0f;
    const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    if (listener && blend > 0.0f) {
      const Vector3 offset = s->transform().position() - listener->transform().position();
      const float distance = glm::length(offset);
      // The floors keep the division below valid even when a source has zero or reversed
      // distances.
      const float minD = std::max(s->minDistance, 1e-4f);
      const float maxD = std::max(s->maxDistance, minD);
      const float attenuation = minD / std::clamp(distance, minD, maxD);
      // Blends between unchanged and fully attenuated: with minDistance 1, distance 4 and blend
      // 0.5, attenuation is 0.25 and the gain is multiplied by 0.625.
      gain *= 1.0f + (attenuation - 1.0f) * blend;
      // At the listener's own position there is no direction to normalise, so the pan stays
      // centred.
      if (distance > 1e-4f)
        pan = blend * glm::dot(offset / distance, listener->transform().right());
    }
    // Constant-power pan: the centre is 3 dB down on each side, as it should sound.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    DeviceVoice d;
    d.id = v.id;
    d.samples = v.samples;
    d.channels = v.channels;
    d.frequency = v.frequency;
    d.startSeconds = v.position;
    d.seek = v.seek;
    // The factor √2 brings the centre back to full gain: pan 0 gives an angle of π/4 and 1.0 on
    // both sides, while pan 1 gives 0 left and about 1.414 right.
    d.gainLeft = gain * std::cos(angle) * 1.41421356f;
    d.gainRight = gain * std::sin(angle) * 1.41421356f;
    d.pitch = std::max(0.0f, s->pitch);
    d.loop = !v.oneShot && s->loop;
    // Paused voices are still submitted, since leaving one out would tell the device it had
    // stopped.
    d.paused = v.paused;
    out.push_back(std::move(d));
  }
  device_->Submit(std::move(out));
}

}  // namespace ghast
