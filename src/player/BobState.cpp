/*
 * Registers the head bob settings of one player state for reflection, each under the same name as
 * its member.
 */
#include "player/BobState.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(BobState) {
  type.Field("headBobStateName", &BobState::headBobStateName);
  type.Field("horizontalFactor", &BobState::horizontalFactor);
  type.Field("verticalFactor", &BobState::verticalFactor);
  type.Field("speed", &BobState::speed);
  type.Field("interval", &BobState::interval);
}

}  // namespace ghast
