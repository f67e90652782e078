#pragma once

#include <chrono>

namespace ghast {

class Time;

// Where a frame's real duration comes from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of real time since the previous frame. Called once at the start of every frame.
  virtual double NextFrameSeconds(const Time& time) = 0;
};

// Tests and headless runs: each frame lasts 1 / targetFrameRate once the game has set one,
// 1/60 s before that, unless a fixed frame time is given.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double fixedFrameSeconds = 0.0) : fixed_(fixedFrameSeconds) {}
  double NextFrameSeconds(const Time& time) override;
  void SetFixedFrameSeconds(double seconds) { fixed_ = seconds; }
  // The next frame only lasts this long (a test's long frame); then back to the rule above.
  void SetNextFrameSeconds(double seconds) { next_ = seconds; }

 private:
  double fixed_;
  double next_ = 0.0;
};

// The window: the steady clock, throttled to targetFrameRate when one is set.
class RealClock final : public Clock {
 public:
  RealClock();
  double NextFrameSeconds(const Time& time) override;

 private:
  std::chrono::steady_clock::time_point last_;
  bool first_ = true;
};

}  // namespace ghast
