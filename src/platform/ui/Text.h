#pragma once

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace ghast {

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A line or block of text in its rectangle. Game code writes `text` every frame for counters;
// nothing is laid out until the renderer draws it.
class Text : public Graphic {
 public:
  Text();
  const char* TypeName() const override { return "Text"; }

  std::string text;
  // Null: the UI font the renderer falls back on.
  std::shared_ptr<const Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace ghast
