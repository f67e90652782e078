/*
 * Checks Easing::Evaluate at known points of each family, at and beyond the ends of the range, and
 * with its optional third argument. The name lookup is checked along the way, by turning each
 * value into its name and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Easing.h"

namespace ghast {
namespace {

// Each family at a few points, against values worked out by hand from its formula.
TEST(EasingTest, EachFamilyMatchesItsFormula) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // An Out value mirrors its In: OutCubic(0.5) = 1 - 0.5^3 = 0.875. InOut fits both into half the
  // range: InOutCubic(0.25) = 0.5^3 / 2 = 0.0625. InOutBack also scales its overshoot by 1.525:
  // 0.25 * (3.5949 * 0.5 - 2.5949) / 2 = -0.0997.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},   // 1 - sqrt(1 - 0.36)
      {Ease::OutCirc, 0.4f, 0.8f},  // sqrt(1 - 0.36)
      {Ease::InOutCirc, 0.3f, 0.1f},
      {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158/8 - 1.70158/4
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},  // -2^-5 sin(-0.575 * 2pi / 0.3)
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::Flash, 1.0f / 3.0f, 1.0f},  // three legs: up, down, up
      {Ease::Flash, 0.5f, 0.5f},
      {Ease::InFlash, 0.5f, 0.75f},   // legs run on t^2: 3 * 0.25
      {Ease::OutFlash, 0.5f, 0.25f},  // on 1 - (1 - t)^2: 2.25, back down
      {Ease::InOutFlash, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
        << Easing::Name(c.ease) << " at " << c.t;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  // Walks the enum by number, so it relies on values without gaps from 0 to InOutFlash; an ease
  // added after that one would not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << Easing::Name(ease);
    // Compared exactly, so a formula that only comes close to 1 through rounding fails here.
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << Easing::Name(ease);
    EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << Easing::Name(ease);  // clamped
    EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
  }
  EXPECT_EQ(Easing::FromName("OutBackk"), std::nullopt);
}

// The third argument depends on the family: overshoot for Back, amplitude for Elastic, number of
// legs for Flash.
TEST(EasingTest, ParametersChangeOvershootAmplitudeAndFlashCount) {
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: cubic
  // Amplitude 2 also moves the phase: the shift is 0.3 / 2pi * asin(1/2) = 0.3 / 12, and 20.943951
  // is 2pi / 0.3. The result is 1 - 0.0625 * 0.5 = 0.96875.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 2.0f),
              1.0f + 2.0f / 32.0f * std::sin((0.5f - 0.3f / 12.0f) * 20.943951f), 1e-5f);
  // An even number of legs ends back at the start.
  EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1.0f, 2.0f), 0.0f);
  // 0.25 of two legs is half a leg: halfway up the first.
  EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.25f, 2.0f), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace ghast
