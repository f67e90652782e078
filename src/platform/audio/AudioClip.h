#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ghast {

// A sound asset: decoded samples (floats, channels interleaved) with their channel count and
// sample rate. The samples are shared with the audio device, so a voice that is still playing
// on the device's thread keeps them alive after the clip itself is destroyed.
class AudioClip final : public Object {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int samples() const { return samples_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
  const std::shared_ptr<const std::vector<float>>& data() const { return data_; }

  // Reads a WAV or Ogg Vorbis file; the clip is named after the file's stem. A file that cannot
  // be read gives null with the reason in `error`.
  static std::unique_ptr<AudioClip> Read(const std::filesystem::path& file, std::string& error);
  // The same, logging an engine error "audio clip FILE: WHAT" on failure.
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int samples_;
  std::shared_ptr<const std::vector<float>> data_;
};

}  // namespace ghast
