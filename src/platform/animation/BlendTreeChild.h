#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace ghast {

class AnimationClip;

// One clip of a one-parameter blend, placed at `threshold` on the parameter's line.
struct BlendTreeChild {
  Ref<AnimationClip> clip;
  float threshold = 0.0f;
  // Plays this clip faster or slower inside the blend.
  float timeScale = 1.0f;

  // Filled when the controller is prepared: the controller's bone slot of each bone track.
  std::vector<int> trackSlots;
};

}  // namespace ghast
