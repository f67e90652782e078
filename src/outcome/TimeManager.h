#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

// Slow motion through the global time scale, for the scene author's bindings (buttons, cutscene
// calls). The time scale and fixed step it sets stay across scene changes until set again.
class TimeManager : public Behaviour {
 public:
  float slowDownFactor = 0.02f;
  // Seconds of calls (one undo per frame) for a full return from time scale 0 to 1.
  float slowDownLength = 0.0f;

  // Time scale = slowDownFactor, fixed step = time scale x 0.02 s.
  void DoSlowMotion();
  // Raises the time scale by one frame's share of the return (real time / slowDownLength),
  // clamped to [0, 1]; called once per frame until back at 1.
  void UndoSlowMotion();

 private:
  Routine UndoSlowMotionCo();
};

}  // namespace ghast
