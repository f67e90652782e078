#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace ghast {

// The easing curves of the tween library. Each maps normalised time t in [0, 1] to progress,
// 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot in between). In eases start slowly,
// Out eases end slowly, InOut do both.
enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  // The value flashes between start and end: a back-and-forth run of straight legs (three by
  // default), evenly spaced (Flash), speeding up (InFlash), slowing down (OutFlash) or both
  // (InOutFlash). With an even count the tween ends back at its start value.
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// A tween that names no easing uses OutQuad.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Stands for "the family's own default" in the easing parameters.
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

class Easing {
 public:
  // Progress at normalised time t (clamped to [0, 1]). `amount` is the overshoot of Back
  // (default 1.70158), the amplitude of Elastic (default 1, at least 1) and the number of legs
  // of Flash (default 3); `period` is the period of Elastic (default 0.3, InOut 0.45).
  static float Evaluate(Ease ease, float t, float amount = kEaseDefault,
                        float period = kEaseDefault);

  // The curve's name as content files spell it ("OutBack"), and back.
  static std::string_view Name(Ease ease);
  static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace ghast
