/*
 * Feeds hand-made voices to a VoiceMixer and checks the interleaved stereo floats it writes. One
 * mixer serves all Mix calls within a test and remembers how far each voice has played, so every
 * block depends on the ones before it.
 */
#include <gtest/gtest.h>

#include "platform/audio/VoiceMixer.h"

namespace ghast::testing {
namespace {

// Device-side mixing at 1 kHz of clips at 1 kHz, so one output frame reads one clip frame.
class VoiceMixerTest : public ::testing::Test {
 protected:
  DeviceVoice Voice(std::uint64_t id, std::vector<float> samples, int channels = 1) {
    DeviceVoice v;
    v.id = id;
    v.channels = channels;
    v.frequency = 1000;
    v.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return v;
  }
  std::vector<float> Mix(const std::vector<DeviceVoice>& voices, int frames) {
    // Filled with 9 to show that the mixer overwrites the buffer and does not add to what is
    // there.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 9.0f);
    mixer.Mix(voices, out.data(), frames);
    return out;
  }
  VoiceMixer mixer{1000};
};

TEST_F(VoiceMixerTest, AddsVoicesWithTheirGainsAndKeepsTheirPlace) {
  DeviceVoice a = Voice(1, {0.1f, 0.2f, 0.3f, 0.4f});
  a.gainLeft = 1.0f;
  a.gainRight = 0.5f;
  DeviceVoice b = Voice(2, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  b.gainRight = 0.0f;
  std::vector<float> out = Mix({a, b}, 2);
  // Left is 0.1 + 0.5; right is 0.1 * 0.5, as the second voice is muted there.
  EXPECT_NEAR(out[0], 0.6f, 1e-6f);
  EXPECT_NEAR(out[1], 0.05f, 1e-6f);
  EXPECT_NEAR(out[2], 0.7f, 1e-6f);
  // The next block carries on where each voice was; a finished voice falls silent.
  out = Mix({a, b}, 4);
  EXPECT_NEAR(out[0], 0.8f, 1e-6f);
  EXPECT_NEAR(out[2], 0.9f, 1e-6f);
  // The first voice ended after four frames, so only the second is left; one frame later it has
  // ended too.
  EXPECT_NEAR(out[4], 0.5f, 1e-6f);
  EXPECT_NEAR(out[6], 0.0f, 1e-6f);
}

TEST_F(VoiceMixerTest, PitchLoopSeekAndPause) {
  DeviceVoice v = Voice(1, {0.0f, 0.2f, 0.4f, 0.6f});
  v.pitch = 2.0f;
  v.loop = true;
  std::vector<float> out = Mix({v}, 3);
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.4f, 1e-6f);
  EXPECT_NEAR(out[4], 0.0f, 1e-6f) << "wrapped around";

  v.pitch = 0.5f;  // half way between two samples
  v.startSeconds = 0.001;
  // A changed seek makes the mixer take startSeconds: 0.001 s at 1 kHz is frame 1, with value 0.2.
  // Half a frame on lies 0.3, midway to 0.4.
  v.seek = 1;
  out = Mix({v}, 2);
  EXPECT_NEAR(out[0], 0.2f, 1e-6f);
  EXPECT_NEAR(out[2], 0.3f, 1e-6f);

  v.paused = true;
  out = Mix({v}, 1);
  EXPECT_EQ(out[0], 0.0f);
  v.paused = false;
  out = Mix({v}, 1);
  EXPECT_NEAR(out[0], 0.4f, 1e-6f) << "a pause holds the place";
}

TEST_F(VoiceMixerTest, StereoClipsKeepTheirSidesAndOutputIsClamped) {
  DeviceVoice v = Voice(1, {0.25f, -0.25f, 0.9f, 0.9f}, 2);
  DeviceVoice loud = Voice(2, {0.9f, 0.9f});
  std::vector<float> out = Mix({v, loud}, 2);
  // The mono voice goes to both sides: 0.25 + 0.9 = 1.15 is clamped to 1, while -0.25 + 0.9 = 0.65
  // passes.
  EXPECT_NEAR(out[0], 1.0f, 1e-6f);
  EXPECT_NEAR(out[1], 0.65f, 1e-6f);
  EXPECT_NEAR(out[2], 1.0f, 1e-6f);
  EXPECT_NEAR(out[3], 1.0f, 1e-6f);
}

}  // namespace
}  // namespace ghast::testing
