/*
 * Exercises wrapping, alignment, UTF-8 decoding and font loading with a real TrueType font. The
 * fixture loads the font anew for each of its tests, which hand it to the static layout functions,
 * while the loader's failures are tested without the fixture. Limits come from measured widths and
 * positions have a tolerance, so the checks don't hang on exact glyph metrics.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/gl/FontFace.h"
#include "platform/gl/TextLayout.h"

namespace ghast {
namespace {

// Without GHAST_CONTENT_DIR the path is relative, so the working directory must then contain the
// content folder.
std::filesystem::path FontFile() {
  const char* dir = std::getenv("GHAST_CONTENT_DIR");
  return std::filesystem::path(dir ? dir : "content") / "fonts" / "DejaVuSans.ttf";
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = FontFace::Load(FontFile(), 20, error);
    // A fatal failure in SetUp keeps the test body from running, so the bodies may dereference
    // font unchecked.
    ASSERT_TRUE(font) << error;
  }
  std::unique_ptr<FontFace> font;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsAtTheWidthAndKeepsLongWordsWhole) {
  const float word = TextLayout::LineWidth(*font, U"zombie");
  // 2.2 word widths leave a fifth of a word for the space between two words and no room for a
  // third, hence two lines.
  const auto lines = TextLayout::WrapLines(*font, "zombie zombie zombie", word * 2.2f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], U"zombie zombie");
  EXPECT_EQ(lines[1], U"zombie");
  const auto narrow = TextLayout::WrapLines(*font, "unbreakable", 5.0f);
  ASSERT_EQ(narrow.size(), 1u);
  // Two line breaks give three lines, the middle one empty; the width is too large for wrapping to
  // play a part.
  EXPECT_EQ(TextLayout::WrapLines(*font, "a\n\nb", 1000.0f).size(), 3u);
}

// Each alignment puts the block against the side it names; y grows upwards.
TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
  const Rect r{100, 200, 300, 120};
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  for (const Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                       Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::UpperRight, 2, 0},
                       Case{TextAnchor::LowerLeft, 0, 2}}) {
    const auto glyphs = TextLayout::Layout(*font, "WAVE 3", r, c.anchor);
    ASSERT_FALSE(glyphs.empty());
    // The bounds start inside out, so the first glyph replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const PlacedGlyph& g : glyphs) {
      left = std::min(left, g.box.x);
      right = std::max(right, g.box.x + g.box.width);
      bottom = std::min(bottom, g.box.y);
      top = std::max(top, g.box.y + g.box.height);
    }
    const float slack = 6.0f;  // side bearings and the space below the baseline
    if (c.column == 0) {
      EXPECT_NEAR(left, r.x, slack);
    }
    if (c.column == 2) {
      EXPECT_NEAR(right, r.x + r.width, slack);
    }
    if (c.column == 1) {
      EXPECT_NEAR((left + right) * 0.5f, r.x + r.width * 0.5f, slack);
    }
    if (c.row == 0) {
      EXPECT_NEAR(top, r.y + r.height, slack);
    }
    if (c.row == 2) {
      EXPECT_NEAR(bottom, r.y, slack);
    }
    if (c.row == 1) {
      EXPECT_NEAR((top + bottom) * 0.5f, r.y + r.height * 0.5f, slack);
    }
    EXPECT_GE(left, r.x - slack);
    EXPECT_LE(top, r.y + r.height + slack);
  }
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesWhatTheFontCannotShow) {
  EXPECT_EQ(TextLayout::DecodeUtf8("Grüße"), U"Grüße");
  // The literal is split because a hex escape swallows the hex digits after it, and "a" is one.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xff"
                                   "a"),
            U"?a");
  EXPECT_EQ(TextLayout::DecodeUtf8("\xc3"), U"?");  // cut short
  // Outside Latin-1 the glyph is the question mark's.
  EXPECT_EQ(&font->Glyph(U'€'), &font->Glyph(U'?'));
}

TEST(FontFace, AMissingOrBrokenFileIsReportedByName) {
  std::string error;
  EXPECT_FALSE(FontFace::Load("no/such/font.ttf", 16, error));
  EXPECT_NE(error.find("no/such/font.ttf"), std::string::npos);
  const auto notAFont = FontFile().parent_path() / "README";
  // Cleared so that the text checked below must come from the second load.
  error.clear();
  EXPECT_FALSE(FontFace::Load(notAFont, 16, error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

}  // namespace
}  // namespace ghast
