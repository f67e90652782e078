/*
 * Registers the float asset type with its one field, "value".
 */
#include "core/ScriptableFloat.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(ScriptableFloat) { type.Field("value", &ScriptableFloat::value); }

}  // namespace ghast
