#include "platform/ui/Text.h"

namespace ghast {

// Dark grey, readable on the light panels a new text usually sits on.
Text::Text() {
  color = Color(0.196f, 0.196f, 0.196f, 1.0f);
}

}  // namespace ghast
