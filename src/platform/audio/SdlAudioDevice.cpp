/*
 * Plays the voice lists it is given through the default sound output. Submit leaves the newest
 * list in pending_, and Callback picks it up at its next buffer, mixing the previous list again
 * when nothing new has come. A list overwritten before the callback runs is never heard.
 */
#include "platform/audio/SdlAudioDevice.h"

namespace ghast {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // Only the rate may differ from what we ask; SDL converts anything else for us.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->device_ == 0) {
    error = SDL_GetError();
    // device_ is still 0 here, so the destructor will not release the subsystem; this return has
    // to do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->frequency_ = have.freq;
  // SDL opens a device paused and Callback uses mixer_ without a check, so the mixer must exist
  // before the unpause below.
  device->mixer_ = std::make_unique<VoiceMixer>(have.freq);
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioDevice::Submit(std::vector<DeviceVoice> voices) {
  std::lock_guard lock(mutex_);
  pending_ = std::move(voices);
  hasPending_ = true;
}

void SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
  auto* self = static_cast<SdlAudioDevice*>(userdata);
  {
    std::lock_guard lock(self->mutex_);
    if (self->hasPending_) {
      self->playing_.swap(self->pending_);
      self->hasPending_ = false;
    }
  }
  const int frames = length / static_cast<int>(2 * sizeof(float));
  self->mixer_->Mix(self->playing_, reinterpret_cast<float*>(stream), frames);
}

}  // namespace ghast
