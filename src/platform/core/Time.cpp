/*
 * Checks new clock settings before storing them; a refused value leaves the old one.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace ghast {

void Time::SetFixedDeltaTime(float seconds) {
  // The negated comparison also refuses NaN, for which the plain comparison is false.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Log::EngineWarning("fixedDeltaTime must be a positive number of seconds; kept as it was");
    return;
  }
  // The floor holds World::RunFixedSteps to about 10,000 steps per second of game time.
  fixedDeltaTime_ = std::max(seconds, 1e-4f);
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::EngineWarning("timeScale must be zero or positive; kept as it was");
    return;
  }
  timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f && std::isfinite(seconds)) maximumDeltaTime_ = seconds;
}

}  // namespace ghast
