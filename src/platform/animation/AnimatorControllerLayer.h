#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorStateTransition.h"

namespace ghast {

// A state machine of its own, playing beside the others. Layers are applied in order, each
// over the ones before it by its weight, on the bones its clips key; root motion comes from
// the first layer only. `ikPass` asks for the inverse-kinematics call with this layer's index
// (the first layer always has it).
struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  // Empty: the first state.
  std::string defaultState;
  bool ikPass = false;
  std::vector<AnimatorState> states;
  // Tried before the playing state's own transitions, also during a transition (so that a hit
  // or a death is never held back by a blend).
  std::vector<AnimatorStateTransition> anyStateTransitions;

  // Filled when the controller is prepared.
  int defaultStateIndex = 0;
};

}  // namespace ghast
