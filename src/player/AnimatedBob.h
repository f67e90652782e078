#pragma once

#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Ref.h"

namespace ghast {

// The names and playback speeds of a weapon's bob clips for the kit's weapon motion: one clip
// for standing, walking, running and crouching.
struct AnimatedBob {
  Ref<Animation> WeaponAnimation;
  std::string IdleAnimation;
  float IdleAnimationSpeed = 1.0f;
  std::string WalkAnimation;
  float WalkAnimationSpeed = 1.0f;
  std::string RunAnimation;
  float RunAnimationSpeed = 1.0f;
  std::string CrouchAnimation;
  float CrouchAnimationSpeed = 1.0f;
};

}  // namespace ghast
