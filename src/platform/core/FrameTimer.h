#pragma once

#include <cstdint>

namespace ghast {

// The parts of World::RunFrame that a FrameTimer is told about, each as it ends.
enum class FrameSection : std::uint8_t {
  FixedStep,      // one whole fixed step (the next three, with its pending Starts)
  FixedUpdate,    // FixedUpdate of every behaviour, in one fixed step
  FixedRoutines,  // routines waiting for a fixed step
  Physics,        // the physics step and its contacts
  Update,         // pending Starts and Update
  Routines,       // routines whose wait is over, delayed calls (FramePhase::AfterUpdate)
  Navigation,
  Animation,
  Tweens,
  LateUpdate,
  Frame,          // the whole frame, fixed steps included
  Count
};

// Told how long (real time, seconds) each part of each frame took: for benchmarks and tools.
// A world without one reads no clock.
class FrameTimer {
 public:
  virtual ~FrameTimer() = default;
  virtual void Timed(FrameSection section, double seconds) = 0;
};

}  // namespace ghast
