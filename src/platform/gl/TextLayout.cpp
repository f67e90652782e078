/*
 * Turns UTF-8 text into glyph boxes for one UI rectangle. Layout drives the work: WrapLines
 * decodes the text and splits it into lines, LineWidth sums glyph advances both for wrapping and
 * for alignment, and the boxes are then placed line by line from the top down with y pointing up.
 * The methods keep no state; sizes come from the font passed in, so measuring and drawing agree
 * only when given the same font and width.
 */
#include "platform/gl/TextLayout.h"

#include <cmath>

#include "platform/gl/FontFace.h"

namespace ghast {

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A byte that cannot start a sequence, or a sequence cut off by the end of the text, costs one
    // '?' and one byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : U'?');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

float TextLayout::LineWidth(const FontFace& font, std::u32string_view line) {
  float w = 0.0f;
  for (char32_t c : line) w += font.Glyph(static_cast<std::uint32_t>(c)).advance;
  return w;
}

std::vector<std::u32string> TextLayout::WrapLines(const FontFace& font, std::string_view text,
                                                  float width) {
  std::vector<std::u32string> lines;
  const std::u32string all = DecodeUtf8(text);
  std::size_t start = 0;
  // The <= lets empty text give one empty line, and a trailing '\n' a last empty one.
  while (start <= all.size()) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    const std::u32string paragraph = all.substr(start, end - start);
    // Greedy wrap between words; spaces at a break are dropped.
    std::u32string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(U' ', i);
      if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
      const std::u32string word = paragraph.substr(i, wordEnd - i);
      const std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // A width of zero or less turns wrapping off. The half pixel absorbs rounding: at width 100,
      // a line of 100.4 still fits.
      if (!line.empty() && width > 0.0f && LineWidth(font, candidate) > width + 0.5f) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = wordEnd + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<PlacedGlyph> TextLayout::Layout(const FontFace& font, std::string_view text,
                                            const Rect& rect, TextAnchor alignment) {
  std::vector<PlacedGlyph> out;
  const std::vector<std::u32string> lines = WrapLines(font, text, rect.width);
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  // The gap below the last line is not part of the block.
  const float blockHeight = static_cast<float>(lines.size()) * font.lineHeight() - font.lineGap();
  float top = rect.y + rect.height;
  // With rect.y 0, height 100 and a block of 40, top is 70 and the block fills 30 to 70.
  if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
  if (row == 2) top = rect.y + blockHeight;
  float baseline = top - font.ascent();
  for (const std::u32string& line : lines) {
    const float w = LineWidth(font, line);
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - w) * 0.5f;
    if (column == 2) x = rect.x + rect.width - w;
    // Whole pixels keep the glyphs sharp.
    float pen = std::round(x);
    const float y = std::round(baseline);
    for (char32_t c : line) {
      const BakedGlyph& g = font.Glyph(static_cast<std::uint32_t>(c));
      // Glyphs without an area give no box but still move the pen.
      if (g.size.x > 0.0f && g.size.y > 0.0f)
        out.push_back(
            {Rect{pen + g.offset.x, y + g.offset.y, g.size.x, g.size.y}, g.uvMin, g.uvMax});
      pen += g.advance;
    }
    baseline -= font.lineHeight();
  }
  return out;
}

}  // namespace ghast
