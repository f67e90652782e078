/*
 * Registers the movement state, speeds, capsule heights, hearing range and sound lists for
 * reflection. It holds no movement logic.
 */
#include "player/Locomotion.h"

#include "platform/reflection/Registration.h"

namespace ghast {

// footStepSource and footSoundDelay are left out: the first is made when the controller first runs
// and the second is recomputed every frame, so neither is a setting.
GHAST_REGISTER_RECORD(Locomotion) {
  type.Field("CurrentPlayerState", &Locomotion::CurrentPlayerState);
  type.Field("walkSpeed", &Locomotion::walkSpeed);
  type.Field("crouchSpeed", &Locomotion::crouchSpeed);
  type.Field("runSpeed", &Locomotion::runSpeed);
  type.Field("jumpSpeed", &Locomotion::jumpSpeed);
  type.Field("fallSpeed", &Locomotion::fallSpeed);
  type.Field("gravityEffector", &Locomotion::gravityEffector);
  type.Field("crouchHeight", &Locomotion::crouchHeight);
  type.Field("normalHeight", &Locomotion::normalHeight);
  type.Field("HearRange", &Locomotion::HearRange);
  type.Field("FootStepSounds_Slow", &Locomotion::FootStepSounds_Slow);
  type.Field("FootStepSounds_Fast", &Locomotion::FootStepSounds_Fast);
  type.Field("JumpSound", &Locomotion::JumpSound);
  type.Field("LandSound", &Locomotion::LandSound);
}

}  // namespace ghast
