#pragma once

#include "platform/core/Component.h"

namespace ghast {

// A full-screen blur over what the camera on the same object draws, while enabled. The win and
// game-over screens switch it on over the frozen level.
class BlurEffect final : public Behaviour {
 public:
  // 0 (sharp) to 1 (fully blurred).
  float intensity = 1.0f;
};

}  // namespace ghast
