#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/AnimationCurve.h"

namespace ghast {
namespace {

// The camera's default head-bob cycle.
AnimationCurve BobCurve() {
  return {{0.0f, 0.0f}, {0.5f, 1.5f}, {1.5f, -1.5f}, {2.0f, 0.0f}};
}

TEST(AnimationCurveTest, DefaultBobCurveEasesThroughItsKeys) {
  const AnimationCurve curve = BobCurve();
  struct Case {
    float time;
    float value;
  };
  // Flat tangents: a Hermite segment from a to b is a + (b - a) * (3s^2 - 2s^3).
  const Case cases[] = {
      {-1.0f, 0.0f},                     // before the first key: its value
      {0.0f, 0.0f},  {0.25f, 0.75f},     // halfway up the first segment
      {0.5f, 1.5f},  {0.75f, 1.03125f},  // s = 0.25 of the long segment
      {1.0f, 0.0f},  {1.5f, -1.5f},     {1.75f, -0.75f},
      {2.0f, 0.0f},  {3.0f, 0.0f},  // after the last key: its value
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << c.time;
  EXPECT_FLOAT_EQ(curve.LastKeyTime(), 2.0f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  // Tangents of slope 1 at both ends of a rise of 1 over 1 s: a straight line.
  const AnimationCurve line{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6f);
  // An infinite out tangent holds the left value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step{{0.0f, 2.0f, 0.0f, inf}, {1.0f, 5.0f}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 2.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndOneKeyPerTime) {
  AnimationCurve curve{{2.0f, 0.0f}, {0.0f, 0.0f}};
  EXPECT_EQ(curve.AddKey(1.0f, 4.0f), 1);
  EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 4.0f);
  EXPECT_FLOAT_EQ(curve.LastKeyTime(), 2.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
  const AnimationCurve single{{3.0f, 7.0f}};
  EXPECT_FLOAT_EQ(single.Evaluate(-5.0f), 7.0f);
}

}  // namespace
}  // namespace ghast
