#pragma once

#include <string>

namespace ghast {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// One parameter of a controller with its starting value. A trigger is a boolean that the
// transition it fires resets.
struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

}  // namespace ghast
