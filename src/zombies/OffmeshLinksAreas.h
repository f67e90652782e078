#pragma once

#include <string>

#include "platform/core/AnimationCurve.h"

namespace ghast {

// One kind of off-mesh crossing, as the zombie AI keeps them: the animator boolean it raises,
// the height added over the crossing and how long the crossing takes.
struct OffmeshLinksAreas {
  std::string AnimatorBool = "Vault";
  // Height added as a function of the crossing's progress, from 0 to 1.
  AnimationCurve offmeshCurve;
  // Seconds.
  float TransitDuration = 1.5f;
};

}  // namespace ghast
