/*
 * Checks when scene loads asked of the scene manager take effect: at the next frame, additively,
 * or spread over many frames in the background. The fixture writes a scene list and its files,
 * loads Menu and steps one frame, so each test starts with Menu active and an empty journal. A
 * test then asks for a load and steps frames, because a change of scene happens only while frames
 * run. Journal lines have the form label:callback@frame, so they show both the order of calls and
 * the frame count.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/scenes/SceneManager.h"

namespace ghast::testing {
namespace {

// Gives a scene as JSON text: one recorder object with id 1, named and labelled alike, then
// fillers with ids from 2. SceneWith("Big", 1999) therefore holds 2,000 objects with ids 1 to
// 2000.
std::string SceneWith(const std::string& label, int extraObjects = 0) {
  Json objects = Json::array();
  objects.push_back(
      {{"id", 1},
       {"name", label},
       {"components", {{{"type", "SceneRecorder"}, {"fields", {{"label", label}}}}}}});
  for (int i = 0; i < extraObjects; ++i) objects.push_back({{"id", i + 2}, {"name", "filler"}});
  return Json{{"objects", objects}}.dump();
}

// Three scenes in the list (Menu, Level, Big) and one that is listed but broken.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    content.Write("scenes.json", R"({"scenes": [
      {"name": "Menu", "file": "scenes/Menu.json"},
      {"name": "Level", "file": "scenes/Level.json"},
      {"name": "Big", "file": "scenes/Big.json"},
      {"name": "Broken", "file": "scenes/Broken.json"}]})");
    content.Write("scenes/Menu.json", SceneWith("Menu"));
    content.Write("scenes/Level.json", SceneWith("Level"));
    content.Write("scenes/Big.json", SceneWith("Big", 1999));
    content.Write("scenes/Broken.json",
                  R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})");
    tw = std::make_unique<TestWorld>(1, 1.0 / 60.0, content.root());
    // Set before Menu is loaded, because its recorder journals from its creation on.
    SceneRecorder::current = &journal;
    scenes = &SceneManager::Of(tw->world());
    scenes->LoadScene("Menu");
    tw->StepFrames(1);
    journal.Clear();
  }
  // This body runs before the members are destroyed, so the static pointer no longer names the
  // journal when the world goes down.
  ~SceneManagerTest() override { SceneRecorder::current = nullptr; }

  ContentFolder content;
  Journal journal;
  // Declared after the folder and the journal, and so destroyed before them.
  std::unique_ptr<TestWorld> tw;
  SceneManager* scenes = nullptr;
};

TEST_F(SceneManagerTest, LoadAtOnceTakesEffectAtTheStartOfTheNextFrame) {
  SceneObject* menu = (*tw)->Find("Menu");
  ASSERT_NE(menu, nullptr);
  // Asks for the load in the middle of a frame, while Menu's own update is running.
  menu->GetComponent<SceneRecorder>()->onUpdate = [&](Recorder&) { scenes->LoadScene("Level"); };
  tw->StepFrames(1);
  // The asking scene finishes its frame.
  EXPECT_EQ(FrameCalls(journal.lines),
            (std::vector<std::string>{"Menu:Update@2", "Menu:LateUpdate@2"}));
  journal.Clear();
  tw->StepFrames(1);
  // The exchange happens before the frame count moves on: Menu leaves and Level is created still
  // at 2, then Level starts and updates in frame 3.
  EXPECT_EQ(FrameCalls(journal.lines),
            (std::vector<std::string>{"Menu:OnDisable@2", "Menu:OnDestroy@2", "Level:OnCreate@2",
                                      "Level:OnEnable@2", "Level:Start@3", "Level:Update@3",
                                      "Level:LateUpdate@3"}));
  EXPECT_EQ(scenes->GetActiveScene().name(), "Level");
  // The index is the position in scenes.json counted from 0: Menu 0, Level 1.
  EXPECT_EQ(scenes->GetActiveScene().buildIndex(), 1);
  EXPECT_EQ((*tw)->scenes().size(), 1u);
}

TEST_F(SceneManagerTest, ByIndexAdditiveAndThePersistentSet) {
  SceneObject& keeper = (*tw)->CreateObject("Keeper");
  (*tw)->MakePersistent(keeper);
  scenes->LoadScene(1, LoadSceneMode::Additive);
  tw->StepFrames(1);
  EXPECT_EQ((*tw)->scenes().size(), 2u);
  EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");  // additive leaves the active scene
  // A load without a mode replaces both open scenes, even though Menu itself is asked for again;
  // only the persistent object outlives it.
  scenes->LoadScene(0);
  tw->StepFrames(1);
  ASSERT_EQ((*tw)->scenes().size(), 1u);
  EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
  EXPECT_EQ((*tw)->Find("Level"), nullptr);
  EXPECT_TRUE(keeper.IsAlive());
}

TEST_F(SceneManagerTest, UnknownOrBrokenScenesChangeNothing) {
  scenes->LoadScene("Nowhere");
  EXPECT_TRUE(
      tw->log().ContainsText("scene 'Nowhere' cannot be loaded: it is not in the scene list"));
  EXPECT_EQ(scenes->LoadSceneAsync("Nowhere"), nullptr);
  scenes->LoadScene(17);
  EXPECT_TRUE(tw->log().ContainsText("scene number 17 cannot be loaded"));
  // Unknown names and numbers are refused at once, but this one is in the list, so it fails only
  // when its file is read during the frames below.
  scenes->LoadScene("Broken");
  tw->StepFrames(2);
  EXPECT_TRUE(tw->log().ContainsText(
      "scenes/Broken.json: /objects/0/components/0/type: unknown component type 'Nope'"));
  EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
  EXPECT_EQ((*tw)->scenes().size(), 1u);
  EXPECT_EQ(FrameCalls(journal.CallsOf("Menu")),
            (std::vector<std::string>{"Update", "LateUpdate", "Update", "LateUpdate"}));
}

// The old scene keeps running while the new one is read and built; progress climbs to 0.9 and
// waits there until activation is allowed; then the new scene takes over in one frame.
TEST_F(SceneManagerTest, AsyncLoadShowsProgressAndWaitsForActivation) {
  scenes->backgroundLoadingPriority = ThreadPriority::Low;
  auto op = scenes->LoadSceneAsync("Big");
  ASSERT_NE(op, nullptr);
  // Must be set before loading reaches 0.9, or the scene would take over during the loop.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int frame = 0; frame < 60; ++frame) {
    tw->StepFrames(1);
    progress.push_back(op->progress());
  }
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(progress.front(), 0.0f);
  EXPECT_LT(progress.front(), 0.2f);  // the first frame only reads the file
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Entry 0 is the frame that reads the file, entries 1 to 20 make the objects and 21 to 40 read
  // them, so 0.9 first appears at index 40. The remaining frames show that it stays there.
  const auto firstAtTop = std::find(progress.begin(), progress.end(), 0.9f);
  ASSERT_NE(firstAtTop, progress.end());
  // 2,000 objects at 100 a frame: made in 20 frames, read in 20 more.
  EXPECT_EQ(firstAtTop - progress.begin(), 40);
  EXPECT_EQ(progress.back(), 0.9f);
  EXPECT_EQ(FrameCalls(journal.CallsOf("Menu")).size(),
            120u);  // updated and late-updated every frame
  EXPECT_EQ(journal.CallsOf("Big").size(), 0u);
  EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");

  bool completed = false;
  op->OnCompleted([&] { completed = true; });
  op->allowSceneActivation = true;
  journal.Clear();
  tw->StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(scenes->GetActiveScene().name(), "Big");
  // One frame in the fixture and 60 in the loop give 61 for the exchange; the new scene first
  // updates in 62.
  EXPECT_EQ(FrameCalls(journal.lines),
            (std::vector<std::string>{"Menu:OnDisable@61", "Menu:OnDestroy@61", "Big:OnCreate@61",
                                      "Big:OnEnable@61", "Big:Start@62", "Big:Update@62",
                                      "Big:LateUpdate@62"}));
}

TEST_F(SceneManagerTest, HigherPriorityLoadsInFewerFrames) {
  auto framesToLoad = [&](ThreadPriority priority) {
    scenes->backgroundLoadingPriority = priority;
    auto op = scenes->LoadSceneAsync("Big", LoadSceneMode::Additive);
    int frames = 0;
    // The limit ends the loop if a load never finishes.
    while (!op->isDone() && frames < 1000) {
      tw->StepFrames(1);
      ++frames;
    }
    return frames;
  };
  const int low = framesToLoad(ThreadPriority::Low);
  const int high = framesToLoad(ThreadPriority::High);
  EXPECT_EQ(low, 1 + 40 + 1);  // read, 2 x 20 frames of building, activation
  // Integer division: 42 / 4 is 10, so High has to finish in 9 frames or fewer.
  EXPECT_LT(high, low / 4);
}

TEST_F(SceneManagerTest, BrokenAsyncLoadFailsWithoutSceneChange) {
  auto op = scenes->LoadSceneAsync("Broken");
  ASSERT_NE(op, nullptr);
  tw->StepFrames(3);
  EXPECT_TRUE(op->failed());
  // A failed load doesn't count as done, so code that waits for isDone() has to look at failed()
  // too.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(scenes->GetActiveScene().name(), "Menu");
  EXPECT_EQ((*tw)->scenes().size(), 1u);
}

}  // namespace
}  // namespace ghast::testing
