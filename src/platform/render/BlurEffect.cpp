/*
 * Makes the blur's intensity reachable by name through reflection.
 */
#include "platform/render/BlurEffect.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(BlurEffect) {
  type.Field("intensity", &BlurEffect::intensity);
}

}  // namespace ghast
