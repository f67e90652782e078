// The engine's own types as the content layer sees them: the transform (written as the
// object's "transform" block, named here so that references to it resolve) and the scene
// object's methods that authors bind to buttons and triggers, and the keys of curves.
#include "platform/core/AnimationCurve.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(Transform) {
  type.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
  type.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
}

GHAST_REFLECTION_REGISTER(SceneObject, "SceneObject", true, __COUNTER__) {
  type.Method("SetActive", &SceneObject::SetActive);
}

GHAST_REGISTER_RECORD(Keyframe) {
  type.Field("time", &Keyframe::time);
  type.Field("value", &Keyframe::value);
  type.Field("inTangent", &Keyframe::inTangent);
  type.Field("outTangent", &Keyframe::outTangent);
}

}  // namespace ghast
