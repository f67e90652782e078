#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ghast {

// PCM samples as floats in [-1, 1], channels interleaved.
struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;
};

// Turns the bytes of a sound file into samples. WAV (PCM 8, 16, 24 and 32-bit integers, 32 and
// 64-bit floats, plain or extensible header) is read here; Ogg Vorbis goes through stb_vorbis.
// The bytes come from outside: every length is checked, and a bad file gives false with a
// reason in `error` (without the file name, which the caller adds).
class AudioDecoder {
 public:
  // Picks the reader by the file's own magic ("RIFF"/"WAVE" or "OggS"), not by its name.
  static bool Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
  static bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
  static bool DecodeOgg(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace ghast
