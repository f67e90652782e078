#pragma once

#include <string>
#include <vector>

#include "platform/animation/WrapMode.h"
#include "platform/core/Ref.h"

namespace ghast {

class AnimationClip;
class Transform;

// The playback of one clip in a legacy Animation player, reached by the clip's name
// (`animation["Attack"]->speed = 1.5f`). Changes take effect from the player's next step.
class AnimationState {
 public:
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1.0f;
  // Seconds played; grows past the length while looping or clamped.
  float time = 0.0f;
  float weight = 0.0f;
  bool enabled = false;
  // Default: the player's wrap mode, or the clip's loop flag when that is Default too.
  WrapMode wrapMode = WrapMode::Default;

  // The clip's length in seconds (0 when the clip is gone).
  float length() const;
  float normalizedTime() const;
  void SetNormalizedTime(float normalizedTime);

 private:
  friend class Animation;
  float fadeTarget_ = 1.0f;
  float fadeRate_ = 0.0f;  // weight per second towards fadeTarget_; 0: no fade
  bool bound_ = false;
  std::vector<Ref<Transform>> bones_;  // by bone track of the clip
};

}  // namespace ghast
