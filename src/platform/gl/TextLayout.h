#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/ui/Text.h"

namespace ghast {

class FontFace;

// One glyph placed on the screen: its box in pixels (y up) and its part of the atlas.
struct PlacedGlyph {
  Rect box;
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

// Lays a UI text out in its rectangle: lines break at '\n' and wrap between words at the
// rectangle's width (a word longer than the width stays whole on its own line), and the block
// is aligned as `alignment` says. Text may overflow the rectangle; nothing is clipped. UTF-8 in,
// characters outside the font's range as '?'.
class TextLayout {
 public:
  static std::vector<PlacedGlyph> Layout(const FontFace& font, std::string_view text,
                                         const Rect& rect, TextAnchor alignment);
  // The lines after wrapping (for measuring); code points per line.
  static std::vector<std::u32string> WrapLines(const FontFace& font, std::string_view text,
                                               float width);
  static float LineWidth(const FontFace& font, std::u32string_view line);
  static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace ghast
