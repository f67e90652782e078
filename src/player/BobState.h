#pragma once

#include <string>

namespace ghast {

// The head bob of one player state: how far the camera sways sideways and up and down, and how
// fast it runs through the bob curve.
struct BobState {
  // One of the PlayerStates names ("Idle", "Walking", ...); other text never matches.
  std::string headBobStateName;
  float horizontalFactor = 0.035f;
  float verticalFactor = 0.025f;
  float speed = 3.5f;
  // Divides the phase rate: a rate of `speed` over an interval of the same value advances the
  // phase by one curve second per second.
  float interval = 3.5f;
};

}  // namespace ghast
