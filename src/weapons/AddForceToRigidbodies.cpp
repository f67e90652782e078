/*
 * Registers the two hit-push settings by name, so reflection can reach them on the record.
 */
#include "weapons/AddForceToRigidbodies.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(AddForceToRigidbodies) {
  type.Field("applyForce", &AddForceToRigidbodies::applyForce);
  type.Field("forceAmount", &AddForceToRigidbodies::forceAmount);
}

}  // namespace ghast
