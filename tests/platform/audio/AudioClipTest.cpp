/*
 * Builds small sound files in memory, byte by byte, and checks what AudioDecoder makes of them:
 * float samples for good input, a telling error text for bad input. The Put helpers feed Wav,
 * whose bytes fill the case tables that the two parameterized tests run through. The later tests
 * go one layer up, to the length and load errors of AudioClip, and then to the sounds in the
 * content directory, read through a world's AssetCache.
 */
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/content/AssetCache.h"
#include "platform/content/ContentDirectory.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Least significant byte first, as WAV files store their numbers, so 0x1234 goes in as 0x34, 0x12.
// Bits above the sixteenth are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// A WAV file around raw sample bytes. `extensible` writes the long header whose real format
// sits in the sub-format GUID.
Bytes Wav(std::uint16_t format, int channels, int bits, const Bytes& data, bool extensible = false,
          int frequency = 8000) {
  Bytes fmt;
  // With 0xFFFE here, a reader has to take the real format code from the start of the GUID written
  // further down.
  Put16(fmt, extensible ? 0xFFFE : format);
  Put16(fmt, static_cast<std::uint32_t>(channels));
  Put32(fmt, static_cast<std::uint32_t>(frequency));
  // Bytes per second, then bytes per frame: 8000 Hz stereo at 16 bits gives 32000 and 4.
  Put32(fmt, static_cast<std::uint32_t>(frequency * channels * bits / 8));
  Put16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
  Put16(fmt, static_cast<std::uint32_t>(bits));
  if (extensible) {
    // The size of what follows in the long header: 2 bytes of valid bits, 4 of channel mask and 16
    // of GUID make 22.
    Put16(fmt, 22);
    Put16(fmt, static_cast<std::uint32_t>(bits));
    Put32(fmt, 0);
    Put16(fmt, format);
    fmt.resize(fmt.size() + 14, 0);
  }
  Bytes out;
  PutTag(out, "RIFF");
  // The RIFF size stays 0, so the good cases pass only if the decoder does not depend on it.
  Put32(out, 0);
  PutTag(out, "WAVE");
  PutTag(out, "LIST");  // a chunk readers must step over (odd size, padded)
  Put32(out, 3);
  // The fourth byte is padding that the size of 3 leaves out. A reader that skipped only 3 bytes
  // would look for the next tag one byte too early.
  out.insert(out.end(), {'a', 'b', 'c', 0});
  PutTag(out, "fmt ");
  Put32(out, static_cast<std::uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes FloatBytes(std::initializer_list<float> values) {
  Bytes b;
  for (float f : values) {
    std::uint32_t u;
    // Copies the bit pattern; a cast would convert the value to an integer and lose the fraction.
    std::memcpy(&u, &f, 4);
    Put32(b, u);
  }
  return b;
}

struct WavCase {
  const char* name;
  Bytes file;
  int channels;
  // Interleaved by channel, so a stereo case lists left, right, left, right.
  std::vector<float> samples;
};

class WavEncoding : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavEncoding, DecodesToFloats) {
  DecodedAudio out;
  std::string error;
  ASSERT_TRUE(AudioDecoder::Decode(GetParam().file, out, error)) << error;
  EXPECT_EQ(out.channels, GetParam().channels);
  EXPECT_EQ(out.frequency, 8000);
  // Stops the test on a wrong count, since the loop below indexes the expected samples by the
  // decoded size.
  ASSERT_EQ(out.samples.size(), GetParam().samples.size());
  for (std::size_t i = 0; i < out.samples.size(); ++i)
    EXPECT_NEAR(out.samples[i], GetParam().samples[i], 1e-6f) << "sample " << i;
}

// Whole-number samples are divided by half their range. Unsigned 8-bit is centred on 128, so 192
// gives (192 - 128) / 128 = 0.5. The 16-bit bytes 00 80 read as -32768 and give -1.0, and the
// 24-bit bytes 00 00 C0 read as -4194304, which over 8388608 is -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavEncoding,
    ::testing::Values(
        WavCase{
            "Unsigned8", Wav(1, 1, 8, {0, 128, 255, 192}), 1, {-1.0f, 0.0f, 127 / 128.0f, 0.5f}},
        WavCase{"Signed16Stereo",
                Wav(1, 2, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x00, 0x00}),
                2,
                {-1.0f, 32767 / 32768.0f, 0.5f, 0.0f}},
        WavCase{"Signed24",
                Wav(1, 1, 24, {0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x7F}),
                1,
                {-0.5f, 8388607 / 8388608.0f}},
        WavCase{"Signed32", Wav(1, 1, 32, {0x00, 0x00, 0x00, 0x40}), 1, {0.5f}},
        WavCase{"Float32", Wav(3, 1, 32, FloatBytes({0.25f, -0.75f})), 1, {0.25f, -0.75f}},
        WavCase{"ExtensibleFloat", Wav(3, 1, 32, FloatBytes({0.125f}), true), 1, {0.125f}},
        // A trailing half frame is dropped rather than read past the end.
        WavCase{
            "PartialFrameDropped", Wav(1, 2, 16, {0x00, 0x40, 0x00, 0x40, 0x00}), 2, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadWav {
  const char* name;
  Bytes file;
  const char* error;
};

// Cuts bytes off the end after Wav has written the chunk sizes, so the headers still promise the
// full length. The cut must not exceed the size, or the unsigned subtraction wraps around.
Bytes Truncated(Bytes b, std::size_t cut) {
  b.resize(b.size() - cut);
  return b;
}

class BadWavFile : public ::testing::TestWithParam<BadWav> {};

TEST_P(BadWavFile, IsRefusedWithAReason) {
  DecodedAudio out;
  std::string error;
  EXPECT_FALSE(AudioDecoder::Decode(GetParam().file, out, error));
  EXPECT_THAT(error, ::testing::HasSubstr(GetParam().error));
}

// CutShort announces 100 data bytes and holds 50. NoData has an empty data chunk, so cutting 8
// bytes removes exactly its tag and its size. GarbageOgg has the right first four bytes, which is
// why it expects a different message from TextFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWavFile,
    ::testing::Values(
        BadWav{"Empty", {}, "not a WAV or Ogg Vorbis file"},
        BadWav{"TextFile",
               {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!', '!', '!', '!'},
               "not a WAV or Ogg Vorbis file"},
        BadWav{"Compressed", Wav(2, 1, 4, {0, 0}), "unsupported sample format 2"},
        BadWav{"TwelveBit", Wav(1, 1, 12, {0, 0}), "unsupported sample size of 12 bits"},
        BadWav{"NoChannels", Wav(1, 0, 16, {0, 0}), "bad channel count 0"},
        BadWav{"SlowRate", Wav(1, 1, 16, {0, 0}, false, 10), "bad sample rate 10"},
        BadWav{"CutShort", Truncated(Wav(1, 1, 16, Bytes(100, 0)), 50), "data chunk is cut short"},
        BadWav{"NoData", Truncated(Wav(1, 1, 16, {}), 8), "no data chunk"},
        BadWav{"GarbageOgg",
               {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8},
               "not a readable Ogg Vorbis stream"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipTest, LengthFollowsSamplesAndRate) {
  AudioClip clip("stereo", 2, 22050, std::vector<float>(22050, 0.0f));
  // The 22050 floats are shared by two channels, which leaves 11025 per channel, and 11025 / 22050
  // Hz is half a second.
  EXPECT_EQ(clip.samples(), 11025);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

TEST(AudioClipTest, BadFileIsReportedByName) {
  TempDir dir;
  const auto file = dir.path() / "broken.wav";
  // The explicit length of 16 keeps the zero bytes; without it the string would end after "RIFF".
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before Load
  // reads them.
  std::ofstream(file, std::ios::binary) << std::string("RIFF\0\0\0\0WAVEjunk", 16);
  TestWorld tw;
  LogCapture& log = tw.log();
  EXPECT_EQ(AudioClip::Load(file), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THAT(log.entries()[0].text,
              ::testing::StartsWith("audio clip " + file.string() + ": no format chunk"));
}

// The committed sounds, loaded as clip fields load them: each decodes, is short and small, and
// the world's cache reads it once.
TEST(ContentSoundsTest, EveryClipLoads) {
  TestWorld tw;
  AssetCache& cache = AssetCache::Of(tw.world());
  const auto dir = ContentDirectory::Root(tw.world()) / "sounds";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string relative = "sounds/" + entry.path().filename().string();
    SCOPED_TRACE(relative);
    std::string problem;
    std::shared_ptr<AudioClip> clip = cache.Load<AudioClip>(relative, problem);
    ASSERT_NE(clip, nullptr) << problem;
    EXPECT_EQ(clip->name(), entry.path().stem().string());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 2.0f);
    EXPECT_LT(entry.file_size(), 50u * 1024u);
    // Compares pointers: a second decode would yield another object, even with equal samples.
    EXPECT_EQ(cache.Load<AudioClip>(relative, problem), clip);
    ++count;
  }
  // Without a lower bound an empty directory would pass, as the loop body would not run once.
  EXPECT_GE(count, 8);
}

TEST(ContentSoundsTest, OnlySoundFilesLoadAsClips) {
  TestWorld tw;
  std::string problem;
  // This file does load as an AudioMixer, so the refusal is about its kind and not about a missing
  // file.
  EXPECT_EQ(AssetCache::Of(tw.world()).Load<AudioClip>("audio/GameMixer.json", problem), nullptr);
  EXPECT_THAT(problem, ::testing::HasSubstr(".wav, .ogg"));
}

}  // namespace
}  // namespace ghast::testing
