#pragma once

#include <string>

namespace ghast {

// If / IfNot test a boolean (or a set trigger); Greater / Less compare a float or integer with
// the threshold; Equals / NotEqual compare an integer with it.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;

  // Filled when the controller is prepared.
  int parameterIndex = -1;
};

}  // namespace ghast
