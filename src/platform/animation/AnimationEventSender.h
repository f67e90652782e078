#pragma once

namespace ghast {

class SceneObject;
struct AnimationEvent;

// Delivers a clip's event to the animated object: `functionName` is called, through the method
// registry, on every live component of the object that has a method of that name, in component
// order, with the event's parameter that fits the method. Returns false when no component had
// the method (the caller warns once per clip and name). A receiver may destroy or deactivate
// the object; the remaining components are then skipped.
class AnimationEventSender {
 public:
  static bool Send(SceneObject& target, const AnimationEvent& event);
};

}  // namespace ghast
