#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/ContentDirectory.h"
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
// of the fill and of the empty part (none when the bar is full: the frame under it is
// translucent, so what shows there depends on the level).
struct HealthBar {
  float left, top, width, height, inset, amount;
  Color fill;
  std::optional<Color> empty;
};

// How a canvas of ScaleWithScreenSize stretches its reference resolution to the screen.
struct CanvasScale {
  Vector2 reference;
  float matchWidthOrHeight;
  float For(int width, int height) const {
    const float w = std::log2(width / reference.x), h = std::log2(height / reference.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
  }
};

// One level to look at: what to run and where its health bar is.
struct ScreenshotCase {
  const char* label;
  std::string arguments;
  int width, height;
  CanvasScale canvas;
  HealthBar bar;
  // Not blank: more than this many colours on a coarse grid (the dusky arena has fewer than the
  // test level's lit props, fire and fog).
  unsigned minimumColours = 60;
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

constexpr CanvasScale kTestSceneCanvas{
    {RenderTestScene::kReferenceWidth, RenderTestScene::kReferenceHeight}, 0.5f};

// The play HUD as its template lays it out: the canvas's scaling, the frame "HealthBar" hung
// from the upper-left corner of the full-screen "HUD" panel, and the fill "HealthSlider"
// stretched over it. Read from the file, so a layout change there moves the test with it.
struct PlayHud {
  CanvasScale canvas{};
  HealthBar bar{};
};

PlayHud ReadPlayHud() {
  PlayHud hud;
  std::ifstream in(ContentDirectory::DefaultRoot() / "templates" / "HUD.json");
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (file.is_discarded()) return hud;
  auto fieldsOf = [&](const char* object, const char* component) {
    for (const auto& o : file["objects"])
      if (o.value("name", "") == object)
        for (const auto& c : o["components"])
          if (c.value("type", "") == component) return c.value("fields", nlohmann::json::object());
    ADD_FAILURE() << "templates/HUD.json has no " << component << " on " << object;
    return nlohmann::json::object();
  };
  auto vec = [](const nlohmann::json& v, Vector2 otherwise) {
    return v.is_array() && v.size() >= 2 ? Vector2(v[0].get<float>(), v[1].get<float>())
                                         : otherwise;
  };
  const auto canvas = fieldsOf("HUD Canvas", "Canvas");
  EXPECT_EQ(canvas.value("uiScaleMode", ""), "ScaleWithScreenSize");
  hud.canvas = {vec(canvas.value("referenceResolution", nlohmann::json()), {800, 600}),
                canvas.value("matchWidthOrHeight", 0.0f)};
  // The panel covers the canvas; the frame hangs from its upper-left corner.
  const auto panel = fieldsOf("HUD", "RectTransform");
  EXPECT_EQ(vec(panel["anchorMin"], {}), Vector2(0, 0));
  EXPECT_EQ(vec(panel["anchorMax"], {}), Vector2(1, 1));
  EXPECT_EQ(vec(panel["sizeDelta"], {1, 1}), Vector2(0, 0));
  const auto frame = fieldsOf("HealthBar", "RectTransform");
  EXPECT_EQ(vec(frame["anchorMin"], {}), Vector2(0, 1));
  EXPECT_EQ(vec(frame["anchorMax"], {}), Vector2(0, 1));
  const Vector2 size = vec(frame["sizeDelta"], {});
  const Vector2 pivot = vec(frame.value("pivot", nlohmann::json()), {0.5f, 0.5f});
  const Vector2 at = vec(frame.value("anchoredPosition", nlohmann::json()), {0, 0});
  // A fill stretched over the frame with margins (sizeDelta) of its own.
  const auto fill = fieldsOf("HealthSlider", "RectTransform");
  EXPECT_EQ(vec(fill["anchorMin"], {}), Vector2(0, 0));
  EXPECT_EQ(vec(fill["anchorMax"], {}), Vector2(1, 1));
  const auto colour = fieldsOf("HealthSlider", "Image").value("color", nlohmann::json());
  hud.bar.left = at.x - pivot.x * size.x;
  hud.bar.top = -(at.y + (1.0f - pivot.y) * size.y);
  hud.bar.width = size.x;
  hud.bar.height = size.y;
  hud.bar.inset = -vec(fill.value("sizeDelta", nlohmann::json()), {0, 0}).x / 2.0f;
  if (colour.is_array() && colour.size() >= 3)
    hud.bar.fill = Color(colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(), 1);
  return hud;
}

// The survival arena played by the bot for a few seconds of game time: the bars have filled in
// (half a second's wait, then three seconds) and no zombie has reached the player yet.
ScreenshotCase SurvivalCase(const char* label, int width, int height) {
  PlayHud hud = ReadPlayHud();
  hud.bar.amount = 1.0f;
  return {label, "--scene 'Survival Arena' --autoplay --seed 1 --seconds 5", width, height,
          hud.canvas, hud.bar, 30};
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
  EXPECT_GT(colours.size(), c.minimumColours) << "the picture is (nearly) one colour";

  const float scale = c.canvas.For(c.width, c.height);
  const HealthBar& b = c.bar;
  const float fillLeft = (b.left + b.inset) * scale;
  const float fillWidth = (b.width - 2 * b.inset) * scale;
  const float middle = c.height - (b.top + b.height * 0.5f) * scale;
  // Away from the centred label, inside the filled part and inside the empty part.
  const Color filled = shot.At(fillLeft + fillWidth * b.amount * 0.15f, middle);
  EXPECT_TRUE(Near(filled, b.fill))
      << "filled part " << Show(filled) << ", expected " << Show(b.fill);
  if (b.empty) {
    const Color empty =
        shot.At(fillLeft + fillWidth * (b.amount + (1.0f - b.amount) * 0.85f), middle);
    EXPECT_TRUE(Near(empty, *b.empty))
        << "empty part " << Show(empty) << ", expected " << Show(*b.empty);
  } else {
    // A full bar is filled to its right end, and not beyond the frame.
    const Color end = shot.At(fillLeft + fillWidth * 0.95f, middle);
    EXPECT_TRUE(Near(end, b.fill)) << "right end " << Show(end) << ", expected " << Show(b.fill);
    EXPECT_FALSE(Near(shot.At((b.left + b.width) * scale + 6, middle), b.fill))
        << "the fill runs past the frame";
  }
  // Just above the bar is the level, not the bar.
  EXPECT_FALSE(Near(shot.At(fillLeft + 4, c.height - (b.top - 6) * scale), b.fill));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WindowScreenshotTest,
    ::testing::Values(
        // The level built in code shows every kind of drawing at once.
        ScreenshotCase{"RenderTest720p", "--scene RenderTest --frames 30", 1280, 720,
                       kTestSceneCanvas, TestSceneBar()},
        // Paused: the blur runs over the 3D view and leaves the HUD sharp.
        ScreenshotCase{"RenderTestPaused", "--scene RenderTestPaused --frames 10", 1280, 720,
                       kTestSceneCanvas, TestSceneBar()},
        // A smaller window scales the canvas down; a wrong flip or scale misses the bar.
        ScreenshotCase{"RenderTestSmall", "--scene RenderTest --frames 10", 800, 600,
                       kTestSceneCanvas, TestSceneBar()},
        // The real level from its scene file, with the play HUD's template layout, on a
        // desktop window and on a phone-sized one.
        SurvivalCase("SurvivalArena720p", 1280, 720),
        SurvivalCase("SurvivalArenaPhone", 800, 450)),
    [](const ::testing::TestParamInfo<ScreenshotCase>& info) { return info.param.label; });

}  // namespace
}  // namespace ghast
