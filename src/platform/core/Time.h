#pragma once

namespace ghast {

// The world's clocks. Deltas are floats as the game reads them; clocks and the fixed-step
// accumulator are doubles, so long sessions at tiny time scales still advance.
class Time {
 public:
  // Inside FixedUpdate and fixed-step callbacks this reads fixedDeltaTime.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);
  // Scaled game time; inside a fixed step, the time of that step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  int frameCount() const { return frameCount_; }
  // 0 or less: not set (headless runs at 60 frames a second then).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class World;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  double accumulator_ = 0.0;
  int frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace ghast
