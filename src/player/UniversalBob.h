#pragma once

#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"
#include "player/BobState.h"

namespace ghast {

// The head-bob curve and its settings per player state. The two phases are shared by every
// state, so a change of state continues the sway from where it was.
struct UniversalBob {
  bool enableBobbing = true;
  // One bob cycle: up, down through the rest position and back, easing into every key.
  AnimationCurve animationCurve{{0.0f, 0.0f}, {0.5f, 1.5f}, {1.5f, -1.5f}, {2.0f, 0.0f}};
  std::vector<BobState> bobStates;
  float x = 0.0f;  // horizontal phase on the curve
  float y = 0.0f;  // vertical phase on the curve
  float curveTime = 0.0f;

  // Takes the cycle length from the curve's last key; call before the first Offset.
  void Initialize();
  // Advances both phases by one frame at rate `bob` (the vertical one `bob` times faster) and
  // returns the camera's offset from its rest position for `speed`'s amplitudes.
  Vector3 Offset(const BobState& speed, float bob);
};

}  // namespace ghast
