/*
 * Registers the marker component by type alone, with no fields or methods.
 */
#include "core/Loading.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(Loading) {}

}  // namespace ghast
