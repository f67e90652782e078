/*
 * Supplies the length of each frame, either computed from settings or measured on the steady clock
 * with an optional frame rate limit.
 */
#include "platform/core/Clock.h"

#include <thread>

#include "platform/core/Time.h"

namespace ghast {

double VirtualClock::NextFrameSeconds(const Time& time) {
  // A one-off length wins over the fixed one and is used up here.
  if (next_ > 0.0) {
    const double s = next_;
    next_ = 0.0;
    return s;
  }
  if (fixed_ > 0.0) return fixed_;
  if (time.targetFrameRate() > 0) return 1.0 / time.targetFrameRate();
  return 1.0 / 60.0;
}

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrameSeconds(const Time& time) {
  using namespace std::chrono;
  auto now = steady_clock::now();
  // The first frame reports 0, so time spent since construction is not counted.
  if (first_) {
    first_ = false;
    last_ = now;
    return 0.0;
  }
  if (time.targetFrameRate() > 0) {
    const auto frame = duration<double>(1.0 / time.targetFrameRate());
    const auto due = last_ + duration_cast<steady_clock::duration>(frame);
    if (now < due) {
      std::this_thread::sleep_until(due);
      // Read again because a sleep can overrun; the real length is reported.
      now = steady_clock::now();
    }
  }
  const double seconds = duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

}  // namespace ghast
