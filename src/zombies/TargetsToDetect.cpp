/*
 * Registers the tag and its detection priority with the reflection layer under their own names.
 */
#include "zombies/TargetsToDetect.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(TargetsToDetect) {
  type.Field("targetTag", &TargetsToDetect::targetTag);
  type.Field("targetDetectionPriority", &TargetsToDetect::targetDetectionPriority);
}

}  // namespace ghast
