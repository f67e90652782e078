/*
 * Registers the string asset type with its one field, "value".
 */
#include "core/ScriptableString.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(ScriptableString) { type.Field("value", &ScriptableString::value); }

}  // namespace ghast
