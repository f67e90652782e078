/*
 * Registers the clip and its copy limit as a record's fields.
 */
#include "core/Sound.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(Sound) {
  type.Field("clip", &Sound::clip);
  type.Field("simultaneousPlayCount", &Sound::simultaneousPlayCount);
}

}  // namespace ghast
