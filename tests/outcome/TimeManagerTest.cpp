/*
 * Checks that slow motion drops the time scale to 0.02 in one call and that repeated undo calls
 * bring it back to 1 over slowDownLength seconds of real time. The physics step is checked
 * alongside, since it has to shrink and grow with the scale.
 */
#include <gtest/gtest.h>

#include "outcome/TimeManager.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

struct SlowMotionCase {
  const char* label;
  float slowDownLength;
  int undoCalls;  // one per frame, at 60 frames per second
  float timeScale;
};

// GoogleTest finds this by name lookup and prints the label in failures instead of raw bytes.
void PrintTo(const SlowMotionCase& c, std::ostream* os) { *os << c.label; }

class SlowMotionTest : public ::testing::TestWithParam<SlowMotionCase> {};

TEST_P(SlowMotionTest, EachUndoRaisesTheTimeScaleByOneFramesShare) {
  const SlowMotionCase& c = GetParam();
  TestWorld tw;
  TimeManager* slow = tw->CreateObject("TimeManager").AddComponent<TimeManager>();
  slow->slowDownLength = c.slowDownLength;
  tw.StepFrames(1);

  slow->DoSlowMotion();
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 0.02f);
  EXPECT_FLOAT_EQ(tw->time().fixedDeltaTime(), 0.02f * 0.02f);

  for (int i = 0; i < c.undoCalls; ++i) {
    tw.StepFrames(1);
    slow->UndoSlowMotion();
  }
  EXPECT_NEAR(tw->time().timeScale(), c.timeScale, 1e-5);
  // The physics step follows the time scale as slow motion set it.
  EXPECT_NEAR(tw->time().fixedDeltaTime(), c.timeScale * 0.02f, 1e-6);
}

// A call adds the frame time over the length: (1/60) / 2 = 1/120. Sixty calls add 0.5 to 0.02, and
// 200 would reach about 1.69 but stop at 1.
INSTANTIATE_TEST_SUITE_P(
    Undo, SlowMotionTest,
    ::testing::Values(SlowMotionCase{"one call over two seconds", 2.0f, 1, 0.02f + 1.0f / 120.0f},
                      SlowMotionCase{"sixty calls over two seconds", 2.0f, 60, 0.52f},
                      SlowMotionCase{"clamped at full speed", 2.0f, 200, 1.0f},
                      SlowMotionCase{"a length of zero returns at once", 0.0f, 1, 1.0f}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the spaces are
      // replaced.
      std::string name = info.param.label;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(SlowMotionTest, TheFadeOfSlowMotionFollowsRealTimeNotGameTime) {
  TestWorld tw;
  TimeManager* slow = tw->CreateObject("TimeManager").AddComponent<TimeManager>();
  slow->slowDownLength = 1.0f;
  tw.StepFrames(1);
  slow->DoSlowMotion();
  // Real time gives 0.02 + 0.25 / 1 = 0.27; time scaled by 0.02 would add only 0.005.
  tw.SetNextFrameSeconds(0.25);  // a long real frame
  tw.StepFrames(1);
  slow->UndoSlowMotion();
  EXPECT_NEAR(tw->time().timeScale(), 0.27f, 1e-5);
}

}  // namespace
}  // namespace ghast::testing
