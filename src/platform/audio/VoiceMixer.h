#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ghast {

// Mixes voices into interleaved stereo floats at the device's rate, keeping each voice's own
// read position between calls (linear interpolation between source samples; the rate is the
// clip's rate over the device's, times the pitch). Used on the device's thread only.
class VoiceMixer {
 public:
  explicit VoiceMixer(int outputFrequency) : outputFrequency_(outputFrequency) {}

  // Overwrites `out` (frames × 2 floats). Positions of voices missing from `voices` are
  // forgotten; a voice that runs off its end without looping stays silent from there on.
  void Mix(const std::vector<DeviceVoice>& voices, float* out, int frames);
  int outputFrequency() const { return outputFrequency_; }

 private:
  struct Cursor {
    double frame = 0.0;  // in source sample frames
    std::uint32_t seek = 0;
    bool known = false;  // the voice has been mixed before
    bool seen = false;   // listed in the current call
  };
  int outputFrequency_;
  std::unordered_map<std::uint64_t, Cursor> cursors_;
};

}  // namespace ghast
