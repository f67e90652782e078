/*
 * Registers the recording behaviour's label field and the receiver's three methods under string
 * names, which lets clip events find the methods by name.
 */
#include "AnimationTestTypes.h"

#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/reflection/Registration.h"

namespace ghast::testing {

GHAST_REGISTER_STATE_BEHAVIOUR(RecordingBehaviour) {
  type.Field("label", &RecordingBehaviour::label);
}

GHAST_REGISTER_COMPONENT(EventReceiver) {
  type.Method("Footstep", &EventReceiver::Footstep);
  type.Method("Say", &EventReceiver::Say);
  type.Method("Land", &EventReceiver::Land);
}

}  // namespace ghast::testing
