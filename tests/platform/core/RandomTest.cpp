/*
 * Checks the random generator's ranges, sphere points and repeatability, with fixed seeds so that
 * each run draws the same numbers.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace ghast {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximum) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(100, 105);
    ASSERT_GE(v, 100);
    ASSERT_LT(v, 105);
    seen.insert(v);
  }
  // The values 100 to 104 are five, and 2000 draws are plenty for each to turn up.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(3, 3), 3);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.Range(5, 1), 5);
  EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random r(11);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomTest, PointsInsideTheUnitSphere) {
  Random r(3);
  for (int i = 0; i < 1000; ++i) ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
  for (int i = 0; i < 100; ++i) ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    ASSERT_EQ(x, b.Range(0, 1000));
    // The operator does not short-circuit, so c draws in every round and stays in step with a and
    // b.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace ghast
