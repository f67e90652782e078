/*
 * Registers the boolean asset type with its one field, "value".
 */
#include "core/ScriptableBool.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(ScriptableBool) { type.Field("value", &ScriptableBool::value); }

}  // namespace ghast
