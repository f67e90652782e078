/*
 * Registers the marker component by type alone, with no fields or methods.
 */
#include "core/InGameSound.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(InGameSound) {}

}  // namespace ghast
