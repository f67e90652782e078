/*
 * Gives a new text its default colour and registers the component and its anchor names for
 * reflection.
 */
#include "platform/ui/Text.h"

#include "platform/reflection/Registration.h"

namespace ghast {

// Dark grey, readable on the light panels a new text usually sits on.
Text::Text() {
  // The field belongs to Graphic, so Text replaces its default in the constructor body rather than
  // with a member initialiser.
  color = Color(0.196f, 0.196f, 0.196f, 1.0f);
}

GHAST_REGISTER_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                                 {"UpperCenter", TextAnchor::UpperCenter},
                                 {"UpperRight", TextAnchor::UpperRight},
                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                 {"MiddleRight", TextAnchor::MiddleRight},
                                 {"LowerLeft", TextAnchor::LowerLeft},
                                 {"LowerCenter", TextAnchor::LowerCenter},
                                 {"LowerRight", TextAnchor::LowerRight}});

GHAST_REGISTER_COMPONENT(Text) {
  // This and raycastTarget are inherited from Graphic; they are listed here one by one because
  // this registration names no base type.
  type.Field("color", &Graphic::color);
  type.Field("raycastTarget", &Graphic::raycastTarget);
  type.Field("text", &Text::text);
  type.Field("font", &Text::font);
  type.Field("fontSize", &Text::fontSize);
  type.Field("alignment", &Text::alignment);
}

}  // namespace ghast
