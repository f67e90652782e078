#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflection/Json.h"

namespace ghast {

class AudioMixer;
class ReadContext;
class WriteContext;

// One channel strip of a mixer. Sources routed to a group go through its volume and then
// through every ancestor's up to the master group. Owned by its mixer; sources hold it by
// Ref, so a source routed to a group of a destroyed mixer plays as if unrouted.
class AudioMixerGroup final : public Object {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);

  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  const std::vector<AudioMixerGroup*>& children() const { return children_; }
  // "Master/Effects/Player".
  std::string path() const;

  // The group's own attenuation in decibels, clamped to [kSilentDb, kMaxDb]; kSilentDb and below
  // is silence.
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);
  // The linear gain of this group times that of every ancestor.
  float EffectiveGain() const;

  static constexpr float kSilentDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  static float DbToGain(float db);

  // Content names a group by its mixer file and its name or path inside the mixer:
  // "audio/GameMixer.json#Music" or "audio/GameMixer.json#Master/Effects/Player". The mixer
  // comes from the world's asset cache, so every field naming it shares one mixer.
  static AudioMixerGroup* ReadFieldReference(const Json& value, ReadContext& context);
  static Json WriteFieldReference(const AudioMixerGroup* group, WriteContext& context);
  static const char* FieldReferenceKind() { return "mixer group (\"mixer file#group\")"; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  std::vector<AudioMixerGroup*> children_;
  float volumeDb_ = 0.0f;
};

}  // namespace ghast
