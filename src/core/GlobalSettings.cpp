/*
 * Exposes the asset's three references to reflection. The names are plain strings that match the
 * members' spelling, "Quaility" included; renaming a member does not rename its field.
 */
#include "core/GlobalSettings.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_ASSET(GlobalSettings) {
  type.Field("touchSensitivityScriptableFloat", &GlobalSettings::touchSensitivityScriptableFloat);
  type.Field("gameQuailityVolumeScriptableInt", &GlobalSettings::gameQuailityVolumeScriptableInt);
  type.Field("postProcessingScriptableBool", &GlobalSettings::postProcessingScriptableBool);
}

}  // namespace ghast
