#include <cmath>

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
  const Case cases[] = {{0.0f, 0}, {0.5f, 25}, {1.0f, 50}, {2.0f, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Journal journal;
    TestWorld tw;
    Recorder* r = Record(tw->CreateObject("A"), journal);
    tw->time().SetTimeScale(c.timeScale);
    tw.StepFrames(60);
    EXPECT_EQ(r->fixedUpdates, c.expectedSteps);
    EXPECT_EQ(r->updates, 60);
    EXPECT_NEAR(tw->time().time(), c.timeScale * 1.0, 1e-6);
    EXPECT_NEAR(tw->time().unscaledTime(), 1.0, 1e-6);
    EXPECT_EQ(tw->time().frameCount(), 60);
  }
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
  EXPECT_EQ(r->fixedUpdates, 5);
  EXPECT_NEAR(tw->time().time(), 0.1, 1e-6);
  EXPECT_NEAR(tw->time().realtimeSinceStartup(), 2.0, 1e-9);
}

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
  EXPECT_EQ(tw.log().Count(LogLevel::Warning), 3u);
}

}  // namespace
}  // namespace ghast::testing
