#pragma once

#include <string>

#include "platform/reflection/AssetRef.h"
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

  std::string text;
  // A TrueType file inside content/ ("fonts/DejaVuSans-Bold.ttf"); none: the UI font the
  // renderer falls back on.
  AssetRef<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace ghast
