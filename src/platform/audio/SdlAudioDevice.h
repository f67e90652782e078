#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace ghast {

// The sound card through SDL: stereo 32-bit floats, mixed in SDL's callback on its own thread.
// The main thread hands over the frame's voice list under a mutex held only for a swap; the
// callback mixes from the latest list it has taken.
class SdlAudioDevice final : public AudioDevice {
 public:
  // Null, with the reason in `error`, when SDL has no audio device to open.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;

  void Submit(std::vector<DeviceVoice> voices) override;
  const char* name() const override { return "SDL"; }
  int frequency() const { return frequency_; }

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  std::mutex mutex_;
  std::vector<DeviceVoice> pending_;  // guarded by mutex_
  bool hasPending_ = false;           // guarded by mutex_
  // Owned by the callback's thread once the device runs.
  std::vector<DeviceVoice> playing_;
  std::unique_ptr<VoiceMixer> mixer_;
};

}  // namespace ghast
