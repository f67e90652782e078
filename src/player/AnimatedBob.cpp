/*
 * Registers the fields of AnimatedBob for reflection, each under a text name equal to its
 * member's; the names are plain strings, so renaming a member does not change the name it is
 * registered under.
 */
#include "player/AnimatedBob.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(AnimatedBob) {
  type.Field("WeaponAnimation", &AnimatedBob::WeaponAnimation);
  type.Field("IdleAnimation", &AnimatedBob::IdleAnimation);
  type.Field("IdleAnimationSpeed", &AnimatedBob::IdleAnimationSpeed);
  type.Field("WalkAnimation", &AnimatedBob::WalkAnimation);
  type.Field("WalkAnimationSpeed", &AnimatedBob::WalkAnimationSpeed);
  type.Field("RunAnimation", &AnimatedBob::RunAnimation);
  type.Field("RunAnimationSpeed", &AnimatedBob::RunAnimationSpeed);
  type.Field("CrouchAnimation", &AnimatedBob::CrouchAnimation);
  type.Field("CrouchAnimationSpeed", &AnimatedBob::CrouchAnimationSpeed);
}

}  // namespace ghast
