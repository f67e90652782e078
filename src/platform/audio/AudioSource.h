#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// Plays clips at its object's position. The settings are read live every frame, so changing
// the volume or pitch of a playing source is heard at once. Playback runs on unscaled time:
// slow motion and a paused game (time scale 0) do not slow sounds down or hold them.
class AudioSource final : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1.0f;
  // Playback rate: 2 plays an octave higher and twice as fast. Negative values count as 0.
  float pitch = 1.0f;
  bool loop = false;
  // Play the clip as soon as the source becomes active and enabled.
  bool playOnAwake = true;
  bool mute = false;
  // 0: heard the same everywhere; 1: fully placed in the world (distance and pan).
  float spatialBlend = 0.0f;
  // Inside minDistance the sound is at full volume; further out it falls as minDistance /
  // distance, and stops falling at maxDistance.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  // Null: straight to the output.
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  // Starts `clip` from the beginning (from the start again when it is already playing).
  // A source that is not active and enabled logs a warning and plays nothing.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source plays, at volume × volumeScale; it takes the
  // source's pitch, group and place, ignores `loop`, and ends on its own or with Stop.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f) {
    PlayOneShot(clip.get(), volumeScale);
  }
  // True while the clip or any one-shot sounds (a paused source is not playing).
  bool isPlaying() const;
  // Seconds into the clip (0 when it is not playing); setting it jumps there.
  float time() const;
  void SetTime(float seconds);

  // A sound at a place in the world, played by a temporary object ("One shot audio") that
  // removes itself when the clip ends. Does nothing for a null clip. Uses the current world.
  static void PlayClipAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position,
                              float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool destroyWhenDone_ = false;
};

}  // namespace ghast
