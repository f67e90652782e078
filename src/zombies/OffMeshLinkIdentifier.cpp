/*
 * Registers the animator boolean names for both crossing directions, making them available through
 * reflection.
 */
#include "zombies/OffMeshLinkIdentifier.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(OffMeshLinkIdentifier) {
  type.Field("startBoolName", &OffMeshLinkIdentifier::startBoolName);
  type.Field("endBoolName", &OffMeshLinkIdentifier::endBoolName);
}

}  // namespace ghast
