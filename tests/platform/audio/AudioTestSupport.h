#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/reflection/AssetRef.h"

namespace ghast::testing {

// A mono clip of `seconds` at 1 kHz holding one constant value, as a clip field holds it.
inline AssetRef<AudioClip> ConstantClip(float seconds, float value = 0.5f, int frequency = 1000) {
  return AssetRef<AudioClip>(
      "", std::make_shared<AudioClip>(
              "constant", 1, frequency,
              std::vector<float>(static_cast<std::size_t>(seconds * frequency + 0.5f), value)));
}

// Keeps the last voice list the audio system handed over.
class RecordingDevice final : public AudioDevice {
 public:
  explicit RecordingDevice(std::shared_ptr<std::vector<DeviceVoice>> last) : last_(last) {}
  void Submit(std::vector<DeviceVoice> voices) override { *last_ = std::move(voices); }
  const char* name() const override { return "recording"; }

 private:
  std::shared_ptr<std::vector<DeviceVoice>> last_;
};

}  // namespace ghast::testing
