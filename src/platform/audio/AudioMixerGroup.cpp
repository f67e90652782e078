#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace ghast {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

std::string AudioMixerGroup::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void AudioMixerGroup::SetVolumeDb(float db) {
  if (std::isnan(db)) return;
  volumeDb_ = std::clamp(db, kSilentDb, kMaxDb);
}

float AudioMixerGroup::DbToGain(float db) {
  return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DbToGain(g->volumeDb_);
  return gain;
}

}  // namespace ghast
