/*
 * Registers the integer asset type with its one field, "value".
 */
#include "core/ScriptableInt.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(ScriptableInt) { type.Field("value", &ScriptableInt::value); }

}  // namespace ghast
