/*
 * Supplies the name and version as string literals, valid for the whole run.
 */
#include "core/GameInfo.h"

namespace ghast {

const char* GameInfo::Name() { return "Ghast"; }
const char* GameInfo::Version() { return "0.1"; }

}  // namespace ghast
