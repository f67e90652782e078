/*
 * Registers the component by type alone; it has no fields or methods to expose.
 */
#include "core/DontDestory.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(DontDestory) {}

}  // namespace ghast
