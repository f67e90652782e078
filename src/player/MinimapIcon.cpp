/*
 * Registers a minimap marker's tag, colour and scale for reflection; it has no logic.
 */
#include "player/MinimapIcon.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(MinimapIcon) {
  type.Field("Tag", &MinimapIcon::Tag);
  type.Field("minimapIconColor", &MinimapIcon::minimapIconColor);
  type.Field("iconScale", &MinimapIcon::iconScale);
}

}  // namespace ghast
