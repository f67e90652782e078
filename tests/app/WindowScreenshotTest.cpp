#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/content/PngFile.h"

#include "RenderTestScene.h"
#include "support/TestWorld.h"

namespace ghast {
namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // (x, y) in the game's screen pixels: from the lower-left corner.
  Color At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const unsigned char* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  }
};

bool Near(const Color& a, const Color& b, float tolerance = 2.5f / 255.0f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Show(const Color& c) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b);
}

// Where a level's HUD draws its health bar, in its canvas's reference units, and the colours
// of the fill and of the empty part. The canvas stretches the reference to the screen, matching
// width and height halfway.
struct HealthBar {
  float left, top, width, height, inset, amount;
  Color fill, empty;
};

// One level to look at: what to run and where its health bar is. The survival level with the
// autoplayer becomes a row here once it exists.
struct ScreenshotCase {
  const char* label;
  std::string arguments;
  int width, height;
  Vector2 reference;
  HealthBar bar;
};

// Test names show the label, not the bytes.
void PrintTo(const ScreenshotCase& c, std::ostream* os) {
  *os << c.label;
}

HealthBar TestSceneBar() {
  using S = RenderTestScene;
  return {S::kHealthBarLeft,  S::kHealthBarTop, S::kHealthBarWidth, S::kHealthBarHeight,
          S::kHealthBarInset, S::kHealth,       S::kHealthFill,     S::kHealthFrame};
}

class WindowScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(WindowScreenshotTest, ShowsTheLevelWithTheHealthBarWhereTheHudPutsIt) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window test needs it";
  const ScreenshotCase& c = GetParam();
  testing::TempDir dir;
  const auto png = dir.path() / "shot.png";
  const std::string command = fmt::format(
      "xvfb-run -a -s '-screen 0 1920x1080x24' '{}' {} --window-size {}x{} --screenshot '{}' "
      "--data-dir '{}' > '{}' 2>&1",
      GHAST_EXECUTABLE, c.arguments, c.width, c.height, png.string(),
      (dir.path() / "data").string(), (dir.path() / "log.txt").string());
  const int status = std::system(command.c_str());
  std::string log;
  if (FILE* f = std::fopen((dir.path() / "log.txt").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) log += buffer;
    std::fclose(f);
  }
  ASSERT_EQ(status, 0) << log;
  ASSERT_TRUE(std::filesystem::exists(png)) << log;

  Png shot;
  std::string problem;
  ASSERT_TRUE(PngFile::Read(png, shot.width, shot.height, shot.rgba, problem)) << problem;
  ASSERT_EQ(shot.width, c.width);
  ASSERT_EQ(shot.height, c.height);

  // Not blank: a coarse grid over the picture finds many colours.
  std::set<unsigned> colours;
  for (int y = 0; y < c.height; y += 8)
    for (int x = 0; x < c.width; x += 8) {
      const unsigned char* p = &shot.rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  EXPECT_GT(colours.size(), 60u) << "the picture is (nearly) one colour";

  const float scale = std::sqrt((c.width / c.reference.x) * (c.height / c.reference.y));
  const HealthBar& b = c.bar;
  const float fillLeft = (b.left + b.inset) * scale;
  const float fillWidth = (b.width - 2 * b.inset) * scale;
  const float middle = c.height - (b.top + b.height * 0.5f) * scale;
  // Away from the centred label, inside the filled part and inside the empty part.
  const Color filled = shot.At(fillLeft + fillWidth * b.amount * 0.15f, middle);
  const Color empty =
      shot.At(fillLeft + fillWidth * (b.amount + (1.0f - b.amount) * 0.85f), middle);
  EXPECT_TRUE(Near(filled, b.fill))
      << "filled part " << Show(filled) << ", expected " << Show(b.fill);
  EXPECT_TRUE(Near(empty, b.empty))
      << "empty part " << Show(empty) << ", expected " << Show(b.empty);
  // Just above the bar is the level, not the bar.
  EXPECT_FALSE(Near(shot.At(fillLeft + 4, c.height - (b.top - 6) * scale), b.fill));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowScreenshotTest,
    ::testing::Values(
        ScreenshotCase{"RenderTest720p",
                       "--scene RenderTest --frames 30",
                       1280,
                       720,
                       {RenderTestScene::kReferenceWidth, RenderTestScene::kReferenceHeight},
                       TestSceneBar()},
        // Paused: the blur runs over the 3D view and leaves the HUD sharp.
        ScreenshotCase{"RenderTestPaused",
                       "--scene RenderTestPaused --frames 10",
                       1280,
                       720,
                       {RenderTestScene::kReferenceWidth, RenderTestScene::kReferenceHeight},
                       TestSceneBar()},
        // A smaller window scales the canvas down; a wrong flip or scale misses the bar.
        ScreenshotCase{"RenderTestSmall",
                       "--scene RenderTest --frames 10",
                       800,
                       600,
                       {RenderTestScene::kReferenceWidth, RenderTestScene::kReferenceHeight},
                       TestSceneBar()}),
    [](const ::testing::TestParamInfo<ScreenshotCase>& info) { return info.param.label; });

}  // namespace
}  // namespace ghast
