/*
 * Loads sprites from files written to a temporary directory and checks what an Image makes of
 * their size. Loading a bad file does not fail outright: it yields an invalid sprite and a log
 * entry, which is why that test sets up a world to read the log from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "UiFixture.h"

#include "platform/content/PngFile.h"

namespace ghast::testing {
namespace {

// Fills every byte with 255, at four bytes per pixel: 64 by 32 takes 8192. A failed write is
// recorded as a test failure, but the path is still returned.
std::filesystem::path WritePng(const std::filesystem::path& dir, const char* name, int w, int h) {
  const auto path = dir / name;
  std::string problem;
  EXPECT_TRUE(PngFile::Write(path, w, h,
                             std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255),
                             problem))
      << problem;
  return path;
}

TEST(SpriteTest, SizeComesFromTheFileAndOneSpriteIsSharedPerFile) {
  TempDir dir;
  const auto path = WritePng(dir.path(), "icon.png", 64, 32);
  auto sprite = Sprite::Load(path);
  EXPECT_TRUE(sprite->valid());
  EXPECT_EQ(sprite->width(), 64);
  EXPECT_EQ(sprite->height(), 32);
  EXPECT_EQ(sprite->name(), "icon");
  EXPECT_EQ(Sprite::Load(path), sprite);
}

TEST(SpriteTest, AFileThatIsNotAPictureIsReportedByName) {
  TestWorld tw;
  TempDir dir;
  const auto broken = dir.path() / "broken.png";
  { std::ofstream(broken) << "not a picture"; }
  for (const auto& path : {broken, dir.path() / "missing.png"}) {
    auto sprite = Sprite::Load(path);
    EXPECT_FALSE(sprite->valid());
    EXPECT_EQ(sprite->width(), 0);
    EXPECT_TRUE(tw.log().ContainsText(path.string()));
  }
  EXPECT_TRUE(tw.log().ContainsText("no such file"));
}

TEST(ImageTest, NativeSizeAndPreservedAspectFollowTheSprite) {
  UiFixture ui;
  TempDir dir;
  SceneObject& o = ui.MakeRect("WeaponIcon", 0, 0, 200, 200);
  Image* image = o.AddComponent<Image>();
  image->sprite =
      AssetRef<Sprite>("rifle.png", Sprite::Load(WritePng(dir.path(), "rifle.png", 100, 50)));
  // The 100 by 50 picture fits the 200 by 200 square at twice its size, 200 by 100, centred
  // vertically.
  image->preserveAspect = true;
  const Rect drawn = image->DrawnRect();
  EXPECT_FLOAT_EQ(drawn.width, 200.0f);
  EXPECT_FLOAT_EQ(drawn.height, 100.0f);
  EXPECT_FLOAT_EQ(drawn.center().y, o.GetComponent<RectTransform>()->rect().center().y);
  image->SetNativeSize();
  EXPECT_EQ(o.GetComponent<RectTransform>()->sizeDelta, Vector2(100.0f, 50.0f));
  // Values above 1 are clamped to 1.
  image->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace ghast::testing
