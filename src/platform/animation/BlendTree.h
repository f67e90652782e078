#pragma once

#include <string>
#include <vector>

#include "platform/animation/BlendTreeChild.h"

namespace ghast {

// Blends the clips of its children by one float parameter: between the two children whose
// thresholds surround the value, linearly; beyond the ends, the end child alone. The clips play
// in step (their normalised times are the state's), so a walk and a run keep their feet
// together, and the state lasts the weighted mean of their lengths.
struct BlendTree {
  std::string parameter;
  std::vector<BlendTreeChild> children;

  // Filled when the controller is prepared.
  int parameterIndex = -1;
};

}  // namespace ghast
