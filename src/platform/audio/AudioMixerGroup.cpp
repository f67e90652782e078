/*
 * Computes a group's path and gain by walking its parent links up to the master, and converts
 * group references to and from the "file#group" text used in content. Reading goes through the
 * context's asset lookup and then the mixer's own search.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/reflection/ReadContext.h"

namespace ghast {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

std::string AudioMixerGroup::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void AudioMixerGroup::SetVolumeDb(float db) {
  // NaN would pass through clamp and spoil every gain multiplied from it, so the old level is
  // kept.
  if (std::isnan(db)) return;
  volumeDb_ = std::clamp(db, kSilentDb, kMaxDb);
}

// The lowest level gives exact silence instead of a tiny gain; -20 dB gives 0.1.
float AudioMixerGroup::DbToGain(float db) {
  return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// A group at -20 dB under a parent at -20 dB gives 0.1 × 0.1 = 0.01. One silent ancestor silences
// the whole branch.
float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DbToGain(g->volumeDb_);
  return gain;
}

AudioMixerGroup* AudioMixerGroup::ReadFieldReference(const Json& value, ReadContext& context) {
  if (value.is_null()) return nullptr;
  const std::string text = value.is_string() ? value.get<std::string>() : std::string();
  // Splits at the first '#', with text required on both sides.
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
    context.Error("expected a mixer group as \"mixer file#group\", found " +
                  (value.is_string() ? "\"" + text + "\"" : std::string(DescribeJsonKind(value))));
    return nullptr;
  }
  std::string path;
  auto mixer = std::static_pointer_cast<AudioMixer>(
      context.ReadAsset(Json(text.substr(0, hash)), typeid(AudioMixer), path));
  if (!mixer) return nullptr;  // the asset read has reported why
  const std::string group = text.substr(hash + 1);
  AudioMixerGroup* found = mixer->FindGroup(group);
  if (!found) context.Error("the mixer " + path + " has no group \"" + group + "\"");
  return found;
}

Json AudioMixerGroup::WriteFieldReference(const AudioMixerGroup* group, WriteContext&) {
  // A mixer without a content file cannot be named in content, so its groups are written as null.
  if (!group || group->audioMixer().contentPath().empty()) return nullptr;
  return group->audioMixer().contentPath() + "#" + group->path();
}

}  // namespace ghast
