/*
 * Checks how frame length, time scale, the fixed step and the limit on long frames turn into clock
 * values and fixed updates. The tests set virtual frame lengths on a TestWorld, so the clocks do
 * not depend on the speed of the machine. The frame timer test is the exception: the timer reports
 * real time, so a component there spends a known minimum of it.
 */
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Fixed steps against frames: 60 frames of 1/60 s at each time scale.
TEST(TimeTest, FixedStepsFollowScaledTime) {
  struct Case {
    float timeScale;
    int expectedSteps;
  };
  // The 60 frames last 1 s unscaled. At scale 0.5 that is 0.5 s of game time, or 25 steps of 0.02
  // s.
  const Case cases[] = {{0.0f, 0}, {0.5f, 25}, {1.0f, 50}, {2.0f, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Journal journal;
    TestWorld tw;
    Recorder* r = Record(tw->CreateObject("A"), journal);
    tw->time().SetTimeScale(c.timeScale);
    tw.StepFrames(60);
    EXPECT_EQ(r->fixedUpdates, c.expectedSteps);
    // Update runs once a frame whatever the scale, even at 0.
    EXPECT_EQ(r->updates, 60);
    EXPECT_NEAR(tw->time().time(), c.timeScale * 1.0, 1e-6);
    EXPECT_NEAR(tw->time().unscaledTime(), 1.0, 1e-6);
    EXPECT_EQ(tw->time().frameCount(), 60);
  }
}

// The frame timer hears of every part of every frame, each as it ends and in the frame's order,
// with the real time spent in it: 1/30 s frames hold one or two 0.02 s steps.
TEST(TimeTest, FrameTimerIsToldEachPartOfEachFrameInOrder) {
  struct Slow : Behaviour {
    void FixedUpdate() override {
      // Waits on the real clock, which gives the reported FixedUpdate time a floor of 2 ms.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
      while (std::chrono::steady_clock::now() < until) {
      }
    }
  };
  struct Timer : FrameTimer {
    std::vector<std::pair<FrameSection, double>> told;
    void Timed(FrameSection section, double seconds) override {
      told.emplace_back(section, seconds);
    }
  };
  TestWorld tw(1, 1.0 / 30.0);
  tw->CreateObject("Slow").AddComponent<Slow>();
  Timer timer;
  tw->SetFrameTimer(&timer);
  tw.StepFrames(3);  // 0.1 s: five fixed steps
  // The fourth frame must add nothing to the list. The timer is also declared after the world and
  // so dies before it, and the world must not keep its address.
  tw->SetFrameTimer(nullptr);
  tw.StepFrames(1);

  using S = FrameSection;
  const std::vector<S> step = {S::FixedUpdate, S::FixedRoutines, S::Physics, S::FixedStep};
  const std::vector<S> rest = {S::Update, S::Routines,   S::Navigation, S::Animation,
                               S::Tweens, S::LateUpdate, S::Frame};
  std::vector<S> expected;
  // The frames end at about 0.033, 0.067 and 0.1 s, by when 1, 3 and 5 steps of 0.02 s are due: 1,
  // 2 and 2 per frame.
  for (int steps : {1, 2, 2}) {
    for (int i = 0; i < steps; ++i) expected.insert(expected.end(), step.begin(), step.end());
    expected.insert(expected.end(), rest.begin(), rest.end());
  }
  std::vector<S> order;
  double stepsSeconds = 0.0, framesSeconds = 0.0;
  for (const auto& [section, seconds] : timer.told) {
    order.push_back(section);
    if (section == S::FixedUpdate) {
      EXPECT_GE(seconds, 0.002);
    }
    if (section == S::FixedStep) stepsSeconds += seconds;
    if (section == S::Frame) framesSeconds += seconds;
  }
  EXPECT_EQ(order, expected);
  // The steps run inside the frames, so their total cannot be the larger one.
  EXPECT_GE(framesSeconds, stepsSeconds);
}

TEST(TimeTest, AFrameLongerThanTheMaximumIsClamped) {
  Journal journal;  // outlives the world, whose shutdown still writes to it
  TestWorld tw;
  Recorder* r = Record(tw->CreateObject("A"), journal);
  tw->time().SetMaximumDeltaTime(0.1f);
  tw.SetNextFrameSeconds(2.0);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(tw->time().deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(tw->time().unscaledDeltaTime(), 2.0f);
  // The clamped 0.1 s holds five 0.02 s steps, where the full 2 s would have run 100. The unscaled
  // and real-time clocks still count the whole 2 s.
  EXPECT_EQ(r->fixedUpdates, 5);
  EXPECT_NEAR(tw->time().time(), 0.1, 1e-6);
  EXPECT_NEAR(tw->time().realtimeSinceStartup(), 2.0, 1e-9);
}

// Keeps what the clocks read inside each hook. The -1 shows a hook that never ran, and later calls
// overwrite earlier ones.
struct DeltaProbe : Behaviour {
  float inFixed = -1;
  float inUpdate = -1;
  double fixedTime = -1;
  void FixedUpdate() override {
    inFixed = world().time().deltaTime();
    fixedTime = world().time().time();
  }
  void Update() override { inUpdate = world().time().deltaTime(); }
};

TEST(TimeTest, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
  TestWorld tw(1, 0.05);
  auto* probe = tw->CreateObject("P").AddComponent<DeltaProbe>();
  tw->time().SetFixedDeltaTime(0.01f);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(probe->inFixed, 0.01f);
  EXPECT_FLOAT_EQ(probe->inUpdate, 0.05f);
  // The 0.05 s frame holds five 0.01 s steps and the probe keeps the last, where the clock reads 5
  // x 0.01 s.
  EXPECT_NEAR(probe->fixedTime, 0.05, 1e-6);
}

TEST(TimeTest, VirtualFrameTimeFollowsTheTargetFrameRate) {
  TestWorld tw(1, 0.0);  // no fixed frame time: follow the rule
  tw.StepFrames(1);
  EXPECT_NEAR(tw->time().unscaledDeltaTime(), 1.0 / 60.0, 1e-7);
  tw->time().SetTargetFrameRate(30);
  tw.StepFrames(1);
  EXPECT_NEAR(tw->time().unscaledDeltaTime(), 1.0 / 30.0, 1e-7);
}

TEST(TimeTest, ClocksKeepAdvancingAtTinyScalesOverLongRuns) {
  TestWorld tw(1, 0.05);
  tw->time().SetTimeScale(0.00001f);
  tw.StepFrames(72000);  // an hour of frames
  // Each frame adds only 0.05 x 0.00001 = 5e-7 s, for 0.036 s in all. Summing in single precision
  // could drift past this tolerance.
  EXPECT_NEAR(tw->time().time(), 3600 * 0.00001, 1e-7);
  EXPECT_GT(tw->time().time(), 0.0);
}

TEST(TimeTest, BadSettingsAreRefused) {
  TestWorld tw;
  tw->time().SetTimeScale(-1.0f);
  tw->time().SetTimeScale(NAN);
  tw->time().SetFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(tw->time().fixedDeltaTime(), 0.02f);
  // One warning for each refused call, and the earlier values stay in place.
  EXPECT_EQ(tw.log().Count(LogLevel::Warning), 3u);
}

}  // namespace
}  // namespace ghast::testing
