/*
 * Turns sound files into clips of interleaved float samples. Read does the work and hands back its
 * error text; Load logs that text, while the asset loader passes it to its caller.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "platform/audio/AudioDecoder.h"
#include "platform/core/Log.h"
#include "platform/reflection/AssetLoaders.h"

namespace ghast {

// samples_ counts per channel: 88200 floats in 2 channels give 44100. It needs channels_ already
// set and the vector not yet moved into data_, so the members' declaration order matters. A
// channel count below 1 becomes 1, which avoids dividing by zero.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : name_(std::move(name)),
      channels_(channels > 0 ? channels : 1),
      frequency_(frequency),
      samples_(static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels_))),
      data_(std::make_shared<const std::vector<float>>(std::move(interleaved))) {}

std::unique_ptr<AudioClip> AudioClip::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  DecodedAudio decoded;
  // The decoder fills in error itself.
  if (!AudioDecoder::Decode(bytes, decoded, error)) return nullptr;
  return std::make_unique<AudioClip>(file.stem().string(), decoded.channels, decoded.frequency,
                                     std::move(decoded.samples));
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  std::string error;
  auto clip = Read(file, error);
  if (!clip) Log::EngineError("audio clip " + file.string() + ": " + error);
  return clip;
}

// Clip fields in content (`AssetRef<AudioClip>`) load through the world's asset cache.
[[maybe_unused]] static const bool kClipLoader = AssetLoaders::Register<AudioClip>(
    {".wav", ".ogg"}, [](const AssetLoadRequest& request, std::string& error) {
      // Uses Read, not Load, so a failure is not also logged here; it yields an empty pointer.
      return std::shared_ptr<AudioClip>(AudioClip::Read(request.file, error));
    });

}  // namespace ghast
