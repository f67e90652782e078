#pragma once

#include <string>

namespace ghast {

// A tag the zombie's sight looks for and its priority: a zombie switches from its current target
// only to one whose tag has the same or a higher priority (an unlisted tag counts 0).
struct TargetsToDetect {
  std::string targetTag;
  int targetDetectionPriority = 1;
};

}  // namespace ghast
