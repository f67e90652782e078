#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ghast {

// One key of a bone track: the bone's local rotation at a time of the clip.
struct BoneKey {
  float time = 0.0f;
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The local rotations one bone takes over a clip, keyed and interpolated (spherically) between
// keys; before the first key and after the last it holds their rotation. `bone` is a humanoid
// bone name ("LeftUpperArm"), found through the animator's bone map, or a path of child names
// below the animated object ("Blade/Tip"; "" is the object itself).
struct BoneTrack {
  std::string bone;
  std::vector<BoneKey> keys;
};

}  // namespace ghast
