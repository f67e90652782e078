/*
 * Checks that a menu described in JSON turns into working widgets, and that faulty menu data is
 * refused with a telling log message. Each content test writes its pictures, fonts and scene file
 * into a temporary folder, loads the scene through a world rooted at that folder, then either taps
 * the widgets or looks for a null scene. Authored calls end in a probe component that records what
 * reached it. The folder object has to exist before the world, which takes its path. The tween
 * test needs no files and steps a plain UI fixture past the end of its tweens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/reflection/Json.h"
#include "platform/reflection/Registration.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include "platform/content/PngFile.h"

namespace ghast::testing {

// What the menu's widgets call by name.
class MenuProbe : public Behaviour {
 public:
  // A count and lists rather than flags, so a call raised twice for one tap shows up as a failure.
  int starts = 0;
  std::vector<float> volumes;
  std::vector<std::string> notes;
  void StartGame() { ++starts; }
  void SetVolume(float v) { volumes.push_back(v); }
  void Note(const std::string& text) { notes.push_back(text); }
};

// These strings are what the scene's "method" entries use, and the type name is what its "type"
// entry uses; renaming one side alone breaks the link.
GHAST_REGISTER_COMPONENT(MenuProbe) {
  type.Method("StartGame", &MenuProbe::StartGame);
  type.Method("SetVolume", &MenuProbe::SetVolume);
  type.Method("Note", &MenuProbe::Note);
}

namespace {

using ::testing::ElementsAre;

// A content folder with a picture and a font for the menus below.
class MenuContent {
 public:
  // The folders come first because an ofstream does not create missing directories. The broken
  // picture and font sit beside the good ones so that a refusal case only has to swap a path.
  MenuContent() {
    std::filesystem::create_directories(dir_.path() / "ui");
    std::filesystem::create_directories(dir_.path() / "fonts");
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::string problem;
    // 8 x 4 pixels at 4 bytes each make 128 bytes; the same size is read back from the loaded
    // sprite.
    EXPECT_TRUE(PngFile::Write(dir_.path() / "ui/panel.png", 8, 4,
                               std::vector<std::uint8_t>(8 * 4 * 4, 255), problem))
        << problem;
    Write("ui/broken.png", "not a picture");
    // The explicit length is needed because the text starts with a zero byte: without it the
    // string would be built empty.
    Write("fonts/Title.ttf", std::string("\0\1\0\0 glyphs follow", 19));
    Write("fonts/Broken.ttf", "<html>not a font</html>");
  }
  // Replaces a file of the same name. The temporary stream closes at the end of the statement, so
  // the file is complete before anything loads it.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_.path() / name, std::ios::binary) << text;
  }
  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// Canvas 640 x 360 units on the 1280 x 720 screen (2 pixels a unit); a centred 400 x 200
// panel; inside it a button 10, 20 from the panel's lower-left corner and a slider along the
// top. The button is listed before the panel and names its anchored position before its
// anchors and size, so it can only land right once everything is read.
Json MenuScene() {
  // The centred panel starts at ((640 - 400) / 2, (360 - 200) / 2) = (120, 80) units. The slider
  // hangs from the panel's upper-left corner at x 130 to 330 and y 250 to 270 units, which is 260
  // to 660 by 500 to 540 pixels. Parents and call targets go by "id", but the refusal cases count
  // array positions, so reordering the objects breaks those.
  return Json::parse(R"({"objects": [
    {"id": 1, "name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"id": 9, "name": "Menu", "components": [{"type": "MenuProbe"}]},
    {"id": 5, "name": "Play", "parent": 4, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [10, 20], "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 40]}},
      {"type": "Image", "fields": {"sprite": "ui/panel.png", "color": [1, 0, 0]}},
      {"type": "Button", "fields": {"onClick": [{"target": 9, "method": "StartGame"}]}}]},
    {"id": 2, "name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize",
        "referenceResolution": [640, 360]}}]},
    {"id": 4, "name": "Panel", "parent": 2, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200], "anchoredPosition": [0, 0]}}]},
    {"id": 6, "name": "Volume", "parent": 4, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
        "pivot": [0, 1], "sizeDelta": [200, 20], "anchoredPosition": [10, -10]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"maxValue": 10, "value": 2, "onValueChanged": [
        {"target": 9, "method": "SetVolume", "dynamic": true},
        {"target": 9, "method": "Note", "argument": "slid"}]}}]},
    {"id": 7, "name": "Title", "parent": 4, "components": [
      {"type": "RectTransform"},
      {"type": "Text", "fields": {"text": "Ghast", "font": "fonts/Title.ttf",
        "alignment": "MiddleCenter"}}]}
  ]})");
}

// Returns null when the scene is refused. `content` must be the one whose root `tw` was built
// with, since the loader is given a relative path.
Scene* Load(TestWorld& tw, const MenuContent& content, const Json& scene) {
  content.Write("scenes/Menu.json", scene.dump(2));
  return SceneManager::Of(tw.world()).LoadSceneFileNow("scenes/Menu.json", "Menu");
}

// Null for a missing object as well as for a missing component, so callers check before use.
template <class T>
T* On(TestWorld& tw, const char* name) {
  SceneObject* o = tw->Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}

TEST(UiContentTest, AMenuReadFromAFileIsLaidOutAndItsWidgetsReachTheirAuthoredCalls) {
  MenuContent content;
  TestWorld tw(1, 1.0 / 60.0, content.root());
  // The first log entry explains a failed load; the empty check keeps the message from indexing an
  // empty log.
  ASSERT_NE(Load(tw, content, MenuScene()), nullptr)
      << (tw.log().entries().empty() ? "" : tw.log().entries()[0].text);
  auto* probe = On<MenuProbe>(tw, "Menu");
  auto* play = On<Image>(tw, "Play");
  auto* slider = On<Slider>(tw, "Volume");
  auto* title = On<Text>(tw, "Title");
  ASSERT_TRUE(probe && play && slider && title);

  const Rect playRect = play->rectTransform()->ScreenRect();
  EXPECT_FLOAT_EQ(playRect.x, 260.0f);  // (120 + 10) units x 2
  EXPECT_FLOAT_EQ(playRect.y, 200.0f);  // (80 + 20) units x 2
  EXPECT_FLOAT_EQ(playRect.width, 200.0f);
  EXPECT_EQ(play->sprite.path(), "ui/panel.png");
  ASSERT_TRUE(play->sprite);
  EXPECT_EQ(play->sprite->size(), Vector2(8.0f, 4.0f));
  EXPECT_EQ(play->color, Color(1, 0, 0, 1));
  ASSERT_TRUE(title->font);
  EXPECT_EQ(title->font->file().filename(), "Title.ttf");
  EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  EXPECT_TRUE(probe->volumes.empty());  // reading the value raises nothing

  EventSystem* events = EventSystem::current();
  ASSERT_NE(events, nullptr);
  // Inside the Play button's 260 to 460 by 200 to 280 pixels.
  events->Tap({300.0f, 240.0f});
  EXPECT_EQ(probe->starts, 1);

  // The slider spans x 260..660 px; pressing its middle sets 5 of 0..10.
  std::vector<float> heard;
  // Listens from code next to the two authored calls, to show that one change reaches both kinds.
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  events->Tap({460.0f, 520.0f});
  EXPECT_THAT(probe->volumes, ElementsAre(5.0f));
  EXPECT_THAT(probe->notes, ElementsAre("slid"));
  EXPECT_THAT(heard, ElementsAre(5.0f));

  slider->onValueChanged.RemoveAllListeners();
  slider->SetValue(8.0f);
  EXPECT_THAT(probe->volumes, ElementsAre(5.0f, 8.0f));  // authored calls stay
  EXPECT_THAT(heard, ElementsAre(5.0f));
}

// One fault planted in the otherwise valid menu. `value` is JSON text, so a string needs its own
// quotes inside the raw literal; `problem` is a fragment of the expected log message.
struct BadMenu {
  const char* name;
  const char* pointer;  // the value replaced in MenuScene()
  const char* value;
  const char* problem;
};

class UiContentRefusalTest : public ::testing::TestWithParam<BadMenu> {};

TEST_P(UiContentRefusalTest, TheSceneIsRefusedNamingTheFault) {
  const BadMenu& c = GetParam();
  MenuContent content;
  TestWorld tw(1, 1.0 / 60.0, content.root());
  Json scene = MenuScene();
  // Replaces a single node: /objects/2 is the third object, Play, although its id is 5. The rest
  // of the menu stays as the passing test loads it, so the refusal comes from this change.
  scene[Json::json_pointer(c.pointer)] = Json::parse(c.value);
  EXPECT_EQ(Load(tw, content, scene), nullptr);
  // A null scene alone would also pass for an unrelated fault, so the log text has to match too.
  EXPECT_TRUE(tw.log().ContainsText(c.problem)) << c.problem;
}

// The last argument turns `name` into the test's name, so names must differ and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiContentRefusalTest,
    ::testing::Values(
        BadMenu{"DynamicCallOnAClick", "/objects/2/components/2/fields/onClick/0",
                R"({"target": 9, "method": "SetVolume", "dynamic": true})", "carries no value"},
        BadMenu{"DynamicCallToAMethodTakingText", "/objects/5/components/2/fields/onValueChanged/0",
                R"({"target": 9, "method": "Note", "dynamic": true})", "the event passes"},
        BadMenu{"DynamicCallWithAnArgument", "/objects/5/components/2/fields/onValueChanged/0",
                R"({"target": 9, "method": "SetVolume", "dynamic": true, "argument": 1.0})",
                "no argument"},
        BadMenu{"SpriteThatIsNotAPicture", "/objects/2/components/1/fields/sprite",
                R"("ui/broken.png")", "not a PNG"},
        BadMenu{"FontThatIsNotAFont", "/objects/6/components/1/fields/font",
                R"("fonts/Broken.ttf")", "not a TrueType font"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiTweensTest, FadesAndColourTweensReachTheirEndAndLeaveTheTintAlone) {
  UiFixture ui;
  SceneObject& panel = ui.MakeRect("PausePanel", 0, 0, 100, 100);
  CanvasGroup* group = panel.AddComponent<CanvasGroup>();
  Image* image = panel.AddComponent<Image>();
  image->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  // The tint is kept apart from `color`; a half grey would reveal a fade that wrote to it.
  image->SetCanvasTint(Color(0.5f, 0.5f, 0.5f, 1.0f));
  SceneObject& icon = ui.MakeRect("Icon", panel.transform(), 0, 0, 10, 10);
  Image* iconImage = icon.AddComponent<Image>();

  bool faded = false;
  UiTweens::FadeAlpha(*group, 0.0f, 0.5f).OnComplete([&] { faded = true; });
  UiTweens::FadeAlpha(*image, 0.25f, 0.5f).SetEase(Ease::Linear);
  UiTweens::TweenColor(*iconImage, Color(0.0f, 0.0f, 1.0f, 0.5f), 0.5f);
  // One second is twice the 0.5 s of the tweens, so they have finished whatever their ease.
  ui.tw.StepSeconds(1.0);

  EXPECT_TRUE(faded);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Fading an image moves only its alpha, here from 1 to 0.25 with the red kept, whereas
  // TweenColor moves all four channels.
  EXPECT_EQ(image->color, Color(1.0f, 0.0f, 0.0f, 0.25f));
  EXPECT_EQ(image->canvasTint(), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(iconImage->color, Color(0.0f, 0.0f, 1.0f, 0.5f));
}

}  // namespace
}  // namespace ghast::testing
