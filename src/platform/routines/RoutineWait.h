#pragma once

#include <cstdint>
#include <functional>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"

namespace ghast {

// What a routine waits for, made by the functions below and used as `co_await Wait(2.0)`.
// Every wait lasts at least until the next frame: a routine never resumes in the frame (or the
// fixed step) in which it began waiting, except for EndOfFrame begun before the frame's end.
struct RoutineWait {
  enum class Kind : std::uint8_t {
    GameTime,    // seconds of scaled game time (Time::time()); still at time scale 0
    RealTime,    // seconds of real time (Time::realtimeSinceStartup())
    NextFrame,   // the next frame's routine step, after Update
    EndOfFrame,  // after this frame's LateUpdate and render (the next frame's, if begun later)
    FixedStep,   // the next fixed step, after its FixedUpdate
    Until,       // checked after every Update from the next frame on
    Routine,     // another started routine has finished or been stopped
  };

  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;
  RoutineHandle other;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Seconds of game time: counts scaled time, so it does not advance at time scale 0. A wait of
// 0 s (or less) lasts one frame.
inline RoutineWait Wait(double seconds) {
  return {RoutineWait::Kind::GameTime, seconds, {}, {}};
}
// Seconds of real time, whatever the time scale.
inline RoutineWait WaitRealtime(double seconds) {
  return {RoutineWait::Kind::RealTime, seconds, {}, {}};
}
inline RoutineWait NextFrame() {
  return {RoutineWait::Kind::NextFrame, 0.0, {}, {}};
}
inline RoutineWait EndOfFrame() {
  return {RoutineWait::Kind::EndOfFrame, 0.0, {}, {}};
}
inline RoutineWait FixedStep() {
  return {RoutineWait::Kind::FixedStep, 0.0, {}, {}};
}
// Resumes after the first Update (from the next frame on) at which `predicate` holds. The
// predicate is called once per frame while the routine waits; keep what it reads alive.
inline RoutineWait Until(std::function<bool()> predicate) {
  return {RoutineWait::Kind::Until, 0.0, std::move(predicate), {}};
}
// Waits for a routine started elsewhere (StartRoutine's handle) to finish or be stopped.
inline RoutineWait WaitFor(RoutineHandle routine) {
  return {RoutineWait::Kind::Routine, 0.0, {}, routine};
}

}  // namespace ghast
