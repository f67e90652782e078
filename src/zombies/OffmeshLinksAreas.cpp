/*
 * Makes the settings of one crossing kind available through reflection, under the names quoted
 * here.
 */
#include "zombies/OffmeshLinksAreas.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(OffmeshLinksAreas) {
  type.Field("AnimatorBool", &OffmeshLinksAreas::AnimatorBool);
  type.Field("offmeshCurve", &OffmeshLinksAreas::offmeshCurve);
  type.Field("TransitDuration", &OffmeshLinksAreas::TransitDuration);
}

}  // namespace ghast
