#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class AudioListener;
class AudioSource;
class World;

// Keeps every playing voice of the world, moves them along once a frame (in the Render phase,
// by the frame's unscaled time) and hands them to the device. The device is SDL's when the
// world has a window and a sound card can be opened, the null device otherwise; either way
// the voices here decide what is playing, so `isPlaying` means the same in tests, headless runs
// and the game. A voice started during a frame starts counting from the next frame: a 0.5 s
// clip started at time t reports playing until the first frame at or past t + 0.5 s.
// Clips and mixers from content come through the world's AssetCache (their loaders are
// registered in AudioClip.cpp and AudioMixer.cpp).
class AudioSystem final : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  void RunPhase(FramePhase phase) override;
  void OnShutdown() override;

  AudioDevice& device() { return *device_; }
  // Replaces the device (tests record what would be heard).
  void SetDevice(std::unique_ptr<AudioDevice> device);

  // Everything heard is multiplied by this (0 to 1).
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  // ---- for AudioSource and AudioListener ----
  void Play(AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot);
  void Stop(AudioSource& source);
  void SetPaused(AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;
  float TimeOf(const AudioSource& source) const;
  void Seek(AudioSource& source, float seconds);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  std::size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::uint64_t id;
    Ref<AudioSource> source;
    std::shared_ptr<const std::vector<float>> samples;
    int channels;
    int frequency;
    double length;
    double position = 0.0;
    float volumeScale = 1.0f;
    std::uint32_t seek = 0;
    int startFrame = 0;
    bool oneShot = false;
    bool paused = false;
  };

  void Advance();
  void SubmitToDevice();
  Voice* MainVoice(const AudioSource& source);
  const Voice* MainVoice(const AudioSource& source) const;

  World& world_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  std::uint64_t nextVoiceId_ = 1;
  float masterVolume_ = 1.0f;
};

}  // namespace ghast
