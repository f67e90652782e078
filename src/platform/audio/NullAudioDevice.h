#pragma once

#include "platform/audio/AudioDevice.h"

namespace ghast {

// Headless runs, tests and machines without sound: nothing is heard, while the audio system
// still moves every voice along by the frame's time, so playback state stays true.
class NullAudioDevice final : public AudioDevice {
 public:
  void Submit(std::vector<DeviceVoice> /*voices*/) override {}
  const char* name() const override { return "null"; }
};

}  // namespace ghast
