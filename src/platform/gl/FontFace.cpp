/*
 * Turns a TrueType file into a fixed set of glyphs baked at one pixel height. Load reads the file,
 * scales the line metrics, packs the glyphs into a one-byte-per-pixel atlas and converts each box
 * to a y-up offset and texture coordinates. Glyph then only looks up that table, so the font bytes
 * are dropped when Load returns.
 */
#include "platform/gl/FontFace.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace ghast {

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& file, int pixelHeight,
                                         std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "font " + file.string() + ": cannot be opened";
    return nullptr;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  // The empty test comes first because stb reads the header without knowing the buffer's length.
  if (bytes.empty() || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
      !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    error = "font " + file.string() + ": not a TrueType font";
    return nullptr;
  }
  auto face = std::unique_ptr<FontFace>(new FontFace());
  face->pixelHeight_ = std::max(pixelHeight, 1);
  // Font units to pixels: with ascent 1500, descent -500 and height 20 the scale is 0.01, giving
  // 15 and -5.
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(face->pixelHeight_));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  face->ascent_ = ascent * scale;
  face->descent_ = descent * scale;
  face->lineGap_ = gap * scale;

  constexpr int kCount = static_cast<int>(kLastChar - kFirstChar + 1);
  // Width doubles first, then height: 128x128, 256x128, 256x256, up to 4096x4096.
  std::array<stbtt_bakedchar, kCount> baked{};
  // The smallest square-ish atlas the glyphs fit in (the bake reports overflow as negative).
  for (int w = 128, h = 128; w <= 4096; (w == h ? w *= 2 : h *= 2)) {
    face->atlas_.assign(static_cast<std::size_t>(w) * h, 0);
    const int rows =
        stbtt_BakeFontBitmap(bytes.data(), 0, static_cast<float>(face->pixelHeight_),
                             face->atlas_.data(), w, h, kFirstChar, kCount, baked.data());
    if (rows > 0) {
      face->atlasWidth_ = w;
      face->atlasHeight_ = h;
      break;
    }
  }
  // The width is set only by a successful bake, so zero means even the largest atlas overflowed.
  if (face->atlasWidth_ == 0) {
    error = "font " + file.string() + ": glyphs of " + std::to_string(pixelHeight) +
            " px do not fit an atlas";
    return nullptr;
  }
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
    BakedGlyph& g = face->glyphs_[static_cast<std::size_t>(i)];
    // Example: yoff -10 and height 12 give an offset of -2, two pixels below the baseline.
    g.size = Vector2(b.x1 - b.x0, b.y1 - b.y0);
    // stb measures y down from the baseline; the box's lower edge is yoff + height below it.
    g.offset = Vector2(b.xoff, -(b.yoff + g.size.y));
    g.advance = b.xadvance;
    g.uvMin = Vector2(static_cast<float>(b.x0) / face->atlasWidth_,
                      static_cast<float>(b.y0) / face->atlasHeight_);
    g.uvMax = Vector2(static_cast<float>(b.x1) / face->atlasWidth_,
                      static_cast<float>(b.y1) / face->atlasHeight_);
  }
  return face;
}

const BakedGlyph& FontFace::Glyph(std::uint32_t codepoint) const {
  // The table has no slot outside the baked range, so such characters show as a question mark.
  if (codepoint < kFirstChar || codepoint > kLastChar) codepoint = '?';
  return glyphs_[codepoint - kFirstChar];
}

}  // namespace ghast
