#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ghast {

// What the device needs of one playing voice. Rebuilt by the audio system every frame; gains
// already hold the source's volume, its mixer groups, the distance to the listener and the pan.
struct DeviceVoice {
  std::uint64_t id = 0;
  std::shared_ptr<const std::vector<float>> samples;
  int channels = 1;
  int frequency = 44100;
  // Where the device starts (or jumps to) in seconds: read when the voice is new to the device
  // or when `seek` differs from the last one the device saw.
  double startSeconds = 0.0;
  std::uint32_t seek = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;
};

// Where the mixed sound goes. The audio system calls Submit on the main thread once a frame with
// every voice that should sound; a voice left out has stopped.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Submit(std::vector<DeviceVoice> voices) = 0;
  virtual const char* name() const = 0;
};

}  // namespace ghast
