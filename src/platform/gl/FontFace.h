#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ghast {

// One glyph of a baked font: where it sits relative to the pen on the baseline (pixels, y up),
// how far the pen moves, and where it lies in the atlas (0..1, v down from the atlas's top row).
struct BakedGlyph {
  Vector2 offset{0.0f};  // lower-left corner of the glyph's box from the pen
  Vector2 size{0.0f};
  float advance = 0.0f;
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

// A TrueType font rasterised at one pixel size into a single-channel atlas (stb_truetype), for
// the Latin-1 range; other characters draw as '?'. Needs no window: the UI drawer uploads
// `atlas()` once, layout tests use the metrics alone.
class FontFace {
 public:
  static constexpr std::uint32_t kFirstChar = 32;
  static constexpr std::uint32_t kLastChar = 255;

  // Null, with `error` naming the file and what is wrong, when the file cannot be used.
  static std::unique_ptr<FontFace> Load(const std::filesystem::path& file, int pixelHeight,
                                        std::string& error);

  int pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  float lineGap() const { return lineGap_; }
  const BakedGlyph& Glyph(std::uint32_t codepoint) const;

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }

 private:
  int pixelHeight_ = 0;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<std::uint8_t> atlas_;
  std::array<BakedGlyph, kLastChar - kFirstChar + 1> glyphs_{};
};

}  // namespace ghast
