/*
 * Registers the marker component, which has no fields to expose.
 */
#include "player/PostProcessCamera.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(PostProcessCamera) {}

}  // namespace ghast
