/*
 * Turns the bytes of a sound file into interleaved float samples. Decode looks at the leading
 * magic and hands the whole buffer on: the WAV reader walks the chunks and converts sample by
 * sample, the Ogg reader pulls blocks from stb_vorbis until none are left. Both check channel
 * count and rate before they write to `out`, so a file refused by those checks leaves the caller's
 * struct as it was. No state is kept between calls.
 */
#include "platform/audio/AudioDecoder.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// The one translation unit that compiles stb_vorbis's implementation.
#include <stb/stb_vorbis.h>

namespace ghast {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Above this many channels a file is taken as damaged rather than as surround sound.
constexpr int kMaxChannels = 8;

// Built byte by byte, so the result is little-endian on every host and `p` needs no alignment:
// bytes 44 AC give 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift; as a plain int, a high top byte would be
// shifted into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Reads exactly four bytes, so the caller must have checked that four are left.
bool Tag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

// DecodeWav has already limited format and bits to supported pairs, so the last branches need no
// test: a float that is not 32-bit is 64-bit, and the default integer size is 32-bit.
float Sample(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::uint32_t u = U32(p);
      std::memcpy(&f, &u, 4);
      return f;
    }
    std::uint64_t u =
        static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8:  // unsigned, centred on 128
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the shift back down carries the sign: FF
      // FF FF becomes 0xFFFFFF00, then -1, and not 16777215.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24) >>
                       8;
      return v / 8388608.0f;
    }
    default:
      // Divided as a double because a float cannot hold every 32-bit integer; rounding happens
      // once, in the final cast.
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

bool AudioDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                          std::string& error) {
  if (bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE"))
    return DecodeWav(bytes, out, error);
  if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) return DecodeOgg(bytes, out, error);
  error = "not a WAV or Ogg Vorbis file";
  return false;
}

bool AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                             std::string& error) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = U32(chunk + 4);
    // Cannot wrap below zero, since the loop condition leaves room for the 8-byte chunk header.
    const std::size_t available = bytes.size() - at - 8;
    if (Tag(chunk, "fmt ")) {
      if (size > available) break;
      fmt = chunk + 8;
      fmtSize = size;
    } else if (Tag(chunk, "data")) {
      // Some writers leave the size of a streamed data chunk unset: take what is there.
      data = chunk + 8;
      dataSize = size > available ? available : size;
      // Only the unset marker 0xFFFFFFFF may run past the end. Any other oversized length is an
      // error, so a truncated file is not passed off as a shorter sound.
      if (size > available && size != 0xFFFFFFFFu) {
        error = "data chunk is cut short (" + std::to_string(available) + " of " +
                std::to_string(size) + " bytes)";
        return false;
      }
    }
    // Nothing can follow a chunk that reaches past the end; the checks below judge what was found
    // so far.
    if (size > available) break;
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  if (!fmt || fmtSize < 16) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  std::uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  const std::uint32_t frequency = U32(fmt + 4);
  const int bits = U16(fmt + 14);
  // An extensible header keeps the real format in its sub-format GUID, bytes 24 to 39 of the
  // chunk, hence the minimum of 40.
  if (format == kFormatExtensible) {
    if (fmtSize < 40) {
      error = "extensible format chunk is too short";
      return false;
    }
    format = U16(fmt + 24);  // the first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(format) + " (PCM or float only)";
    return false;
  }
  const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                           : (bits == 32 || bits == 64);
  if (!bitsOk) {
    error = "unsupported sample size of " + std::to_string(bits) + " bits";
    return false;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = "bad channel count " + std::to_string(channels);
    return false;
  }
  if (frequency < 1000 || frequency > 384000) {
    error = "bad sample rate " + std::to_string(frequency);
    return false;
  }
  const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
  // The division drops an incomplete last frame: 16-bit stereo has 4-byte frames, so 10 bytes of
  // data give 2 frames and 4 samples. A data chunk with no whole frame still succeeds, with no
  // samples.
  const std::size_t frames = dataSize / frameBytes;
  out.channels = channels;
  out.frequency = static_cast<int>(frequency);
  out.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] = Sample(data + i * bytesPerSample, format, bits);
  return true;
}

bool AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                             std::string& error) {
  // stb_vorbis takes the length as an int, so a larger buffer has to be refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "file too large";
    return false;
  }
  int vorbisError = 0;
  // The decoder reads straight from `bytes` while it is open, and each return after a successful
  // open must close it first.
  stb_vorbis* v =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
  if (!v) {
    error =
        "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(vorbisError) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > kMaxChannels || info.sample_rate < 1000) {
    stb_vorbis_close(v);
    error = "bad stream header (" + std::to_string(info.channels) + " channels, " +
            std::to_string(info.sample_rate) + " Hz)";
    return false;
  }
  out.channels = info.channels;
  out.frequency = static_cast<int>(info.sample_rate);
  out.samples.clear();
  std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    // The buffer size is passed in floats, but the result counts frames per channel: 1000 stereo
    // frames mean 2000 floats to append.
    const int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, block.data(),
                                                                static_cast<int>(block.size()));
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
  }
  stb_vorbis_close(v);
  if (out.samples.empty()) {
    error = "Ogg Vorbis stream holds no samples";
    return false;
  }
  return true;
}

}  // namespace ghast
