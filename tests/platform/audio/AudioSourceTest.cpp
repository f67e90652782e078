/*
 * Checks when sources play and stop, measured on the world's own clock, and then what AudioSystem
 * hands to its device. Time moves only when a test steps frames, so playback positions can be
 * computed exactly. AudioSourceTest supplies the world, a half-second clip and StopTime, which
 * steps until a source falls silent. AudioRoutingTest builds on it and swaps in a RecordingDevice
 * that shares the list `heard`, where the gains, pitch and seek of the last frame can be read.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/AssetCache.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& NewSource(std::string name = "Speaker") {
    auto* s = tw->CreateObject(std::move(name)).AddComponent<AudioSource>();
    // Leaves the start to the test, which calls Play or PlayOneShot itself. The world owns the
    // source, and the reference ends with its object.
    s->playOnAwake = false;
    return *s;
  }
  // The unscaled time of the first frame after which the source no longer plays, or -1 when
  // it still plays after `limit` seconds.
  double StopTime(AudioSource& s, double limit) {
    // The limit is a point on the world's clock and not a span from this call, so frames stepped
    // earlier use it up. At least one frame runs before the first check.
    while (tw->time().unscaledTime() < limit) {
      tw.StepFrames(1);
      if (!s.isPlaying()) return tw->time().unscaledTime();
    }
    return -1.0;
  }
  TestWorld tw;
  // 500 samples at 1 kHz.
  AssetRef<AudioClip> halfSecond = ConstantClip(0.5f);
};

TEST_F(AudioSourceTest, HeadlessWorldsGetTheNullDevice) {
  EXPECT_STREQ(tw->GetOrAddSystem<AudioSystem>().device().name(), "null");
}

struct DurationCase {
  const char* name;
  float pitch;
  bool loop;
  float timeScale;
  double expectedStop;  // -1: still playing after 2 s
};

class PlaybackDuration : public AudioSourceTest,
                         public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PlaybackDuration, HalfSecondClipOnTheNullDevice) {
  const DurationCase& c = GetParam();
  // Set before Play, so the whole playback runs under this time scale.
  tw->time().SetTimeScale(c.timeScale);
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.pitch = c.pitch;
  s.loop = c.loop;
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  const double stop = StopTime(s, 2.0);
  if (c.expectedStop < 0) {
    EXPECT_EQ(stop, -1.0);
    EXPECT_TRUE(s.isPlaying());
  } else {
    // It stops on the first frame at or past the clip's end, never a frame early.
    EXPECT_GE(stop, c.expectedStop - 1e-9);
    // The window is one frame of 1/60 s wide. The 1e-9 absorbs rounding in the summed frame times,
    // and taking it off here rules out a stop that comes exactly one frame late.
    EXPECT_LT(stop, c.expectedStop + 1.0 / 60.0 - 1e-9);
  }
}

// Pitch divides the length: 0.5 s at pitch 2 lasts 0.25 s, and at pitch 0.5 it lasts 1 s. The time
// scales 0.02 and 0 leave the 0.5 s unchanged, because playback follows unscaled time.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackDuration,
    ::testing::Values(DurationCase{"Plain", 1.0f, false, 1.0f, 0.5},
                      DurationCase{"DoublePitchHalvesIt", 2.0f, false, 1.0f, 0.25},
                      DurationCase{"HalfPitchDoublesIt", 0.5f, false, 1.0f, 1.0},
                      DurationCase{"RealTimeInSlowMotion", 1.0f, false, 0.02f, 0.5},
                      DurationCase{"RealTimeWhileTimeStands", 1.0f, false, 0.0f, 0.5},
                      DurationCase{"LoopKeepsPlaying", 1.0f, true, 1.0f, -1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayMidFrameCountsFromTheNextFrame) {
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  tw.StepFrames(7);
  s.Play();
  const double started = tw->time().unscaledTime();
  // The seven frames before Play must not count. The difference is 0.5 s to within a microsecond,
  // so not even a single frame of 1/60 s may be lost or added.
  EXPECT_NEAR(StopTime(s, 3.0) - started, 0.5, 1e-6);
}

TEST_F(AudioSourceTest, LoopingTimeWrapsAround) {
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.loop = true;
  s.Play();
  tw.SetFrameSeconds(0.1);
  tw.StepFrames(7);
  // Seven frames of 0.1 s make 0.7 s, which wraps once around the 0.5 s clip and leaves 0.2 s.
  EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsEverything) {
  // Held in a local for the whole test, as PlayOneShot is given only a bare pointer.
  auto longClip = ConstantClip(2.0f);
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.PlayOneShot(longClip.get(), 0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip.get(), halfSecond.get()) << "a one-shot leaves the source's clip alone";
  s.Play();
  // The clip's end does not end the longer one-shot.
  tw.StepSeconds(1.0);
  EXPECT_TRUE(s.isPlaying());
  // Stop ends the source's one-shots too, not just its clip; the voice count of 0 shows that
  // nothing is left behind.
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(tw->GetSystem<AudioSystem>()->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsDoNotLoopAndPlayAgainRestarts) {
  AudioSource& s = NewSource();
  s.loop = true;
  s.PlayOneShot(halfSecond.get());
  // The loop flag applies to the source's clip and not to one-shots. Had this one looped, StopTime
  // would return -1.
  EXPECT_GT(StopTime(s, 2.0), 0.0);

  s.clip = halfSecond;
  s.loop = false;
  s.Play();
  tw.StepSeconds(0.3);
  // Play on a playing source starts over from 0 and replaces its voice, hence a count of 1 and not
  // 2.
  s.Play();
  EXPECT_NEAR(s.time(), 0.0f, 1e-6f);
  EXPECT_EQ(tw->GetSystem<AudioSystem>()->voiceCount(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceUntilUnPaused) {
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.Play();
  tw.SetFrameSeconds(0.1);
  tw.StepFrames(2);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  tw.StepFrames(10);
  // Two frames of 0.1 s were played, and the ten frames spent paused add nothing. After UnPause
  // two more bring it to 0.4 s.
  EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  tw.StepFrames(2);
  EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
  s.SetTime(0.1f);
  // SetTime shows at once, with no frame in between.
  EXPECT_NEAR(s.time(), 0.1f, 1e-6f);
}

TEST_F(AudioSourceTest, EnablingAndDisablingFollowTheSourcesLife) {
  SceneObject& o = tw->CreateObject("Music");
  // Deactivated before the source is added, so that the source gets its clip first and SetActive
  // is what starts it. NewSource is not used here because it turns playOnAwake off.
  o.SetActive(false);
  auto* s = o.AddComponent<AudioSource>();
  s->clip = halfSecond;
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake starts it when it becomes active";
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Play on a disabled source only logs a warning. The sound that runs after SetEnabled(true) is a
  // new start by playOnAwake.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Can not play a disabled audio source"));
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  // Destroying the object has to take its voice along, or a looping clip would play on without an
  // owner.
  tw->DestroyNow(&o);
  EXPECT_EQ(tw->GetSystem<AudioSystem>()->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, MissingClipsPlayNothing) {
  AudioSource& s = NewSource();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  s.PlayOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(tw.log().ContainsText("PlayOneShot was called with a null AudioClip."));
}

TEST_F(AudioSourceTest, PlayClipAtPointRemovesItsObjectWhenDone) {
  AudioSource::PlayClipAtPoint(halfSecond, Vector3(3, 0, 4), 0.7f);
  SceneObject* o = tw->Find("One shot audio");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().position(), Vector3(3, 0, 4));
  auto* s = o->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.7f);
  EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
  // 0.45 s is short of the clip's 0.5 s, so the object is still there. The next 0.1 s goes past
  // the end, and the object goes with the sound.
  tw.StepSeconds(0.45);
  EXPECT_NE(tw->Find("One shot audio"), nullptr);
  tw.StepSeconds(0.1);
  EXPECT_EQ(tw->Find("One shot audio"), nullptr);

  // An empty clip reference creates no object at all, so there is nothing to clean up.
  AudioSource::PlayClipAtPoint(AssetRef<AudioClip>(), Vector3(0), 1.0f);
  EXPECT_EQ(tw->Find("One shot audio"), nullptr);
}

// What reaches the device: gains after the source, its mixer groups and the listener.
class AudioRoutingTest : public AudioSourceTest {
 protected:
  AudioRoutingTest() {
    // `heard` has its initializer, so it exists before this body runs. The device goes to the
    // audio system, while the shared pointer keeps its last list readable from the test.
    tw->GetOrAddSystem<AudioSystem>().SetDevice(std::make_unique<RecordingDevice>(heard));
    std::string problem;
    mixer = AssetCache::Of(tw.world()).Load<AudioMixer>("audio/GameMixer.json", problem);
  }
  // Each call runs one more frame. The reference points into `heard`, whose contents the next
  // frame replaces, so copy whatever has to be compared across two calls.
  const DeviceVoice& OnlyVoice() {
    tw.StepFrames(1);
    EXPECT_EQ(heard->size(), 1u);
    return heard->front();
  }
  std::shared_ptr<std::vector<DeviceVoice>> heard = std::make_shared<std::vector<DeviceVoice>>();
  std::shared_ptr<AudioMixer> mixer;
};

struct RouteCase {
  const char* group;
  const char* parameter;
  float db;
  float expectedGain;
};

class GroupRouting : public AudioRoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(GroupRouting, ExposedVolumeScalesWhatIsRoutedBelowIt) {
  const RouteCase& c = GetParam();
  ASSERT_NE(mixer, nullptr);
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.volume = 0.8f;
  s.outputAudioMixerGroup = mixer->FindGroup(c.group);
  ASSERT_TRUE(s.outputAudioMixerGroup);
  ASSERT_TRUE(mixer->SetFloat(c.parameter, c.db));
  s.Play();
  const DeviceVoice& v = OnlyVoice();
  // The source's own volume multiplies the group's gain: 0.8 at -6.0206 dB gives 0.8 * 0.5 = 0.4.
  // Both sides are equal, as this source is not placed in space.
  EXPECT_NEAR(v.gainLeft, 0.8f * c.expectedGain, 1e-4f);
  EXPECT_NEAR(v.gainRight, 0.8f * c.expectedGain, 1e-4f);
}

// MusicVol reaches Music alone, and SoundVol reaches Effects with the groups below it, so crossed
// pairs keep a gain of 1. As factors, -20 dB is 0.1, -6.0206 dB is 0.5 and -80 dB is 0.
INSTANTIATE_TEST_SUITE_P(Cases, GroupRouting,
                         ::testing::Values(RouteCase{"Music", "MusicVol", 0.0f, 1.0f},
                                           RouteCase{"Music", "MusicVol", -6.0206f, 0.5f},
                                           RouteCase{"Music", "SoundVol", -80.0f, 1.0f},
                                           RouteCase{"Effects", "SoundVol", -80.0f, 0.0f},
                                           RouteCase{"Player", "SoundVol", -20.0f, 0.1f},
                                           RouteCase{"Environment", "SoundVol", -6.0206f, 0.5f},
                                           RouteCase{"Enemies", "MusicVol", -80.0f, 1.0f}));

TEST_F(AudioRoutingTest, SettingsAreReadLiveWhilePlaying) {
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  // Looping keeps the voice alive across all the frames that OnlyVoice steps.
  s.loop = true;
  s.Play();
  EXPECT_NEAR(OnlyVoice().gainLeft, 1.0f, 1e-5f);
  s.volume = 0.0f;  // the menu sound player silences its sources this way
  EXPECT_NEAR(OnlyVoice().gainLeft, 0.0f, 1e-6f);
  s.volume = 1.0f;
  s.mute = true;
  EXPECT_NEAR(OnlyVoice().gainLeft, 0.0f, 1e-6f);
  s.mute = false;
  s.pitch = 1.5f;
  EXPECT_FLOAT_EQ(OnlyVoice().pitch, 1.5f);
  EXPECT_TRUE(OnlyVoice().loop);
}

TEST_F(AudioRoutingTest, SpatialSourcesFallOffWithDistanceAndPan) {
  tw->CreateObject("Ears").AddComponent<AudioListener>();
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.spatialBlend = 1.0f;
  s.transform().SetPosition(Vector3(10, 0, 0));  // 10 m to the listener's right
  s.Play();
  const DeviceVoice v = OnlyVoice();
  // The gain falls off as 1 / distance, so 10 m gives 0.1. A source fully to the right gets that
  // times the square root of 2 on the right and nothing on the left.
  EXPECT_NEAR(v.gainRight, 0.1f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(v.gainLeft, 0.0f, 1e-4f);

  s.spatialBlend = 0.0f;
  const DeviceVoice flat = OnlyVoice();
  EXPECT_NEAR(flat.gainLeft, 1.0f, 1e-4f);
  EXPECT_NEAR(flat.gainRight, 1.0f, 1e-4f);

  s.spatialBlend = 1.0f;
  s.maxDistance = 4.0f;  // no further fall-off past 4 m
  // The source is still 10 m away, but the distance counts as 4 m at most, so the gain is 1 / 4.
  EXPECT_NEAR(OnlyVoice().gainRight, 0.25f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(AudioRoutingTest, SeekingTellsTheDeviceToJump) {
  AudioSource& s = NewSource();
  s.clip = halfSecond;
  s.Play();
  // Copied as a number, since the next frame replaces the voice it came from. The device learns of
  // a jump by this value changing; a new start position alone looks like normal progress.
  const std::uint32_t before = OnlyVoice().seek;
  s.SetTime(0.3f);
  const DeviceVoice& v = OnlyVoice();
  EXPECT_NE(v.seek, before);
  EXPECT_NEAR(v.startSeconds, 0.3 + 1.0 / 60.0, 1e-6) << "the jump, then one frame of playing";
}

}  // namespace
}  // namespace ghast::testing
