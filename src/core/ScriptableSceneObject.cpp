/*
 * Registers the scene-object asset type with its one field, "value".
 */
#include "core/ScriptableSceneObject.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(ScriptableSceneObject) { type.Field("value", &ScriptableSceneObject::value); }

}  // namespace ghast
