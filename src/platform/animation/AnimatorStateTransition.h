#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace ghast {

// A way out of a state (or, in a layer's anyStateTransitions, out of whatever plays). It fires
// when all its conditions hold and, with hasExitTime, once the state's normalised time reaches
// exitTime: an exit time below 1 on a looping state is reached once in every loop, any other
// once for good. `duration` is in seconds with hasFixedDuration, else in lengths of the state
// being left; the destination starts at normalised time `offset`.
struct AnimatorStateTransition {
  std::string destinationState;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  bool hasFixedDuration = true;
  float duration = 0.0f;
  float offset = 0.0f;
  // Any-state transitions only: whether it may restart the state that already plays (or is
  // being blended in).
  bool canTransitionToSelf = false;

  // Filled when the controller is prepared.
  int destinationIndex = -1;
};

}  // namespace ghast
