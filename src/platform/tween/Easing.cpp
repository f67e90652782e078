/*
 * Computes the easing curves and converts between a curve and its name. Evaluate clamps the time,
 * answers the two ends directly for all but the Flash family, and otherwise picks a formula by
 * curve; the work is done in double and narrowed to float at the end. In, Out and InOut forms are
 * mostly one shape, mirrored or joined from two halves at t = 0.5. Nothing here keeps state
 * between calls.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ghast {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;
// An odd number of legs ends on 1, so the default leaves the tween at its end value.
constexpr int kFlashLegs = 3;

// Indexed by the numeric value of Ease, so the order must match the enum exactly; a new curve has
// to be put at the same place in both.
constexpr std::array<std::string_view, 35> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

double PowIn(double t, int p) {
  return std::pow(t, p);
}
// PowIn turned by half a turn: the distance still to go shrinks as a power of the time left. With
// p = 2, t = 0.5 gives 1 - 0.25 = 0.75.
double PowOut(double t, int p) {
  return 1.0 - std::pow(1.0 - t, p);
}
// The factor 2^(p-1) makes both halves meet at 0.5. For p = 3 the first half tends to 4 * 0.125 =
// 0.5, and the second starts at 1 - 1 / 2.
double PowInOut(double t, int p) {
  return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

// Four parabolas, each touching 1 where the next begins. n is d squared, so the first reaches 1 at
// t = 1 / d; at t = 2 / d the second gives 0.25 + 0.75 = 1. The added constants are the low points
// of the rebounds.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// A damped sine leaving 0 (In) with amplitude a and period p, as in Penner's equations.
double ElasticIn(double t, double a, double p) {
  // The phase shift that makes the sine meet the end value: with a = 1 it is a quarter period, so
  // t = 1 gives exactly one amplitude. asin needs a to be at least 1, which the amplitude lambda
  // in Evaluate ensures.
  const double s = p / (2.0 * kPi) * std::asin(1.0 / a);
  return -(a * std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - s) * (2.0 * kPi) / p));
}
double ElasticOut(double t, double a, double p) {
  const double s = p / (2.0 * kPi) * std::asin(1.0 / a);
  return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / p) + 1.0;
}

// Legs back and forth: 0 -> 1 -> 0 -> ... over x in [0, legs].
double Triangle(double x) {
  // x = 2.5 leaves 0.5 and is rising again; x = 3 leaves 1, x = 2 leaves 0.
  const double m = std::fmod(x, 2.0);
  return m <= 1.0 ? m : 2.0 - m;
}

}  // namespace

float Easing::Evaluate(Ease ease, float tIn, float amount, float period) {
  // NaN needs its own test, because its comparisons are all false and clamp would let it through.
  const double t = std::isnan(tIn) ? 0.0 : std::clamp(static_cast<double>(tIn), 0.0, 1.0);
  // Relies on the four Flash curves being last in the enum. They skip the fixed ends below because
  // an even leg count has to end on 0, not 1.
  const bool flash = ease >= Ease::Flash;
  if (!flash) {
    // Exact ends, whatever rounding the formulas have (tweens land exactly on their end).
    if (t <= 0.0) return 0.0f;
    if (t >= 1.0) return 1.0f;
  }
  // The family's parameters, worked out only by the families that use them.
  auto back = [&] { return std::isnan(amount) ? kBackOvershoot : static_cast<double>(amount); };
  auto amplitude = [&] {
    return std::isnan(amount) ? 1.0 : std::max(1.0, static_cast<double>(amount));
  };
  // The period is a divisor in the elastic formulas, so zero and negative values fall back as well
  // as NaN.
  auto elasticPeriod = [&](double fallback) {
    return std::isnan(period) || period <= 0.0f ? fallback : static_cast<double>(period);
  };
  // Rounded to whole legs, so that the run ends on 0 or 1: 2.6 gives 3 legs, and 0.4 rounds to 0
  // and is raised to 1.
  auto legs = [&] {
    return std::isnan(amount) ? kFlashLegs : std::max(1, static_cast<int>(std::lround(amount)));
  };
  double r = t;
  switch (ease) {
    case Ease::Linear:
      r = t;
      break;
    case Ease::InSine:
      r = 1.0 - std::cos(t * kPi / 2.0);
      break;
    case Ease::OutSine:
      r = std::sin(t * kPi / 2.0);
      break;
    case Ease::InOutSine:
      r = -(std::cos(kPi * t) - 1.0) / 2.0;
      break;
    case Ease::InQuad:
      r = PowIn(t, 2);
      break;
    case Ease::OutQuad:
      r = PowOut(t, 2);
      break;
    case Ease::InOutQuad:
      r = PowInOut(t, 2);
      break;
    case Ease::InCubic:
      r = PowIn(t, 3);
      break;
    case Ease::OutCubic:
      r = PowOut(t, 3);
      break;
    case Ease::InOutCubic:
      r = PowInOut(t, 3);
      break;
    case Ease::InQuart:
      r = PowIn(t, 4);
      break;
    case Ease::OutQuart:
      r = PowOut(t, 4);
      break;
    case Ease::InOutQuart:
      r = PowInOut(t, 4);
      break;
    case Ease::InQuint:
      r = PowIn(t, 5);
      break;
    case Ease::OutQuint:
      r = PowOut(t, 5);
      break;
    case Ease::InOutQuint:
      r = PowInOut(t, 5);
      break;
    case Ease::InExpo:
      r = std::pow(2.0, 10.0 * t - 10.0);
      break;
    case Ease::OutExpo:
      r = 1.0 - std::pow(2.0, -10.0 * t);
      break;
    case Ease::InOutExpo:
      r = t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                  : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
      break;
    case Ease::InCirc:
      r = 1.0 - std::sqrt(1.0 - t * t);
      break;
    case Ease::OutCirc:
      r = std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
      break;
    case Ease::InOutCirc:
      r = t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                  : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
      break;
    case Ease::InElastic:
      r = ElasticIn(t, amplitude(), elasticPeriod(kElasticPeriod));
      break;
    case Ease::OutElastic:
      r = ElasticOut(t, amplitude(), elasticPeriod(kElasticPeriod));
      break;
    case Ease::InOutElastic: {
      // Only the default is stretched; a period the caller gives is used as it is.
      const double p = elasticPeriod(kElasticPeriod * 1.5);
      r = t < 0.5 ? ElasticIn(2.0 * t, amplitude(), p) / 2.0
                  : (ElasticOut(2.0 * t - 1.0, amplitude(), p) + 1.0) / 2.0;
      break;
    }
    case Ease::InBack: {
      const double s = back();
      // The negative square term wins at first: with the default overshoot the curve dips to about
      // -0.1 near t = 0.42 before it climbs to 1.
      r = (s + 1.0) * t * t * t - s * t * t;
      break;
    }
    case Ease::OutBack: {
      const double u = t - 1.0;
      const double s = back();
      r = 1.0 + (s + 1.0) * u * u * u + s * u * u;
      break;
    }
    case Ease::InOutBack: {
      // The widening applies to a caller's overshoot too, not just to the default.
      const double s = back() * 1.525;
      r = t < 0.5 ? (std::pow(2.0 * t, 2) * ((s + 1.0) * 2.0 * t - s)) / 2.0
                  : (std::pow(2.0 * t - 2.0, 2) * ((s + 1.0) * (t * 2.0 - 2.0) + s) + 2.0) / 2.0;
      break;
    }
    case Ease::InBounce:
      r = 1.0 - OutBounce(1.0 - t);
      break;
    case Ease::OutBounce:
      r = OutBounce(t);
      break;
    case Ease::InOutBounce:
      r = t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
      break;
    case Ease::Flash:
      r = Triangle(legs() * t);
      break;
    case Ease::InFlash:
      // Squaring the time bends the leg count rather than the legs' height. At t = 0.5 with three
      // legs, Flash is at 1.5 legs, InFlash at 0.75 and OutFlash at 2.25.
      r = Triangle(legs() * t * t);
      break;
    case Ease::OutFlash:
      r = Triangle(legs() * PowOut(t, 2));
      break;
    case Ease::InOutFlash:
      r = Triangle(legs() * PowInOut(t, 2));
      break;
  }
  return static_cast<float>(r);
}

std::string_view Easing::Name(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// An exact, case-sensitive match; an unknown name gives nullopt, whereas Name answers an
// out-of-range value with "Linear".
std::optional<Ease> Easing::FromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace ghast
