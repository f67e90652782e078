#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace ghast {

// Components on scene objects that override OnTriggerStay (kPhaseTriggerStay) or
// OnCollisionStay (kPhaseCollisionStay), counted as they are attached and destroyed. While none
// exists, a lasting contact has nobody to reach, and the physics skips telling it.
bool AnyComponentListens(ComponentPhase stayPhase);
// For the scene object and the component (attached with `phases`, or destroyed: -1).
void CountStayListener(std::uint32_t phases, int change);

}  // namespace ghast
