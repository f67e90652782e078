/*
 * Launches the game's content from its boot scene and follows it through its scene changes. Launch
 * steps the world frame by frame, recording each newly active scene and the loading screen's
 * percentage texts. The tests load scenes or invoke a button, then compare that record, the static
 * manager instances and the log. Preferences live in the data directory, so two launches given the
 * same directory behave as a first and a later run.
 */
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/CoinManager.h"
#include "core/LoadingScreenManager.h"
#include "outcome/ScoreManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// Runs the game's own content from the boot scene and notes each scene that becomes active.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& dataDirectory)
      : tw_(TestWorld::Options{1, 1.0 / 60.0, {}, dataDirectory}) {
    SceneManager::Of(tw_.world()).LoadScene(0);
  }
  TestWorld& tw() { return tw_; }
  // Steps up to `seconds`, stopping early once `scene` is active.
  void RunUntil(const std::string& scene, double seconds) {
    // `t` counts frames at the world's step and ignores the time scale, so the loop ends even
    // while game time stands still. At least one frame is stepped even if `scene` is already
    // active.
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      tw_.StepFrames(1);
      Note();
      if (!seen.empty() && seen.back() == scene) return;
    }
  }
  // Called only from RunUntil, so frames stepped directly through tw() leave no trace in `seen` or
  // `progressTexts`.
  void Note() {
    if (tw_->scenes().empty()) return;
    const std::string& name = tw_->activeScene().name();
    // Consecutive frames in one scene make a single entry; coming back to a scene later adds it
    // again.
    if (seen.empty() || seen.back() != name) seen.push_back(name);
    if (name == "Loading")
      if (SceneObject* percent = tw_->Find("Percent"))
        if (Text* text = percent->GetComponent<Text>()) progressTexts.push_back(text->text);
  }
  std::vector<std::string> seen;
  std::vector<std::string> progressTexts;

 private:
  TestWorld tw_;
};

TEST(SceneFlowTest, FirstLaunchShowsTheIntroAndLaterLaunchesTheMainMenu) {
  TempDir data;
  {
    Launch first(data.path());
    first.tw().StepFrames(1);
    // "Started" reached the disk before anything else happened.
    auto other = PreferenceStore::Open(PreferenceFileIn(data.path()));
    // This second store reads the file itself, not the running launch's memory; the default of 0
    // would show a missing key.
    EXPECT_EQ(other->GetInt("Started", 0), 1);
    first.RunUntil("Intro", 10.0);
    EXPECT_THAT(first.seen, ElementsAre("Boot", "Loading", "Intro"));
    ASSERT_FALSE(first.progressTexts.empty());
    // One to three digits, a point and exactly one decimal: "0.0%" and "100.0%" match, "45%" does
    // not.
    const std::regex percent(R"(\d{1,3}\.\d%)");
    for (const std::string& t : first.progressTexts) EXPECT_TRUE(std::regex_match(t, percent)) << t;
    for (const LogEntry& e : first.tw().log().entries())
      EXPECT_FALSE(e.engine && e.level == LogLevel::Error) << e.text;
  }
  // The first launch has ended with its block, so this one starts from what was left in the shared
  // directory.
  Launch second(data.path());
  second.RunUntil("Main Menu", 10.0);
  EXPECT_THAT(second.seen, ElementsAre("Boot", "Loading", "Main Menu"));
}

// The boot scene brings the persistent managers: the audio manager with the game mixer's five
// groups, the wallet and the score keeper; they stay for the launch.
TEST(SceneFlowTest, TheBootSceneBringsThePersistentManagers) {
  TempDir data;
  Launch launch(data.path());
  launch.tw().StepFrames(2);
  AudioManager* audio = AudioManager::Instance.get();
  ASSERT_NE(audio, nullptr);
  const std::pair<const Ref<AudioMixerGroup>*, const char*> groups[] = {
      {&audio->bgmMixer, "Master/Music"},
      {&audio->sfxMixer, "Master/Effects"},
      {&audio->playerMixer, "Master/Effects/Player"},
      {&audio->enemyMixer, "Master/Effects/Enemies"},
      {&audio->envMixer, "Master/Effects/Environment"}};
  for (const auto& [group, path] : groups) {
    ASSERT_NE(group->get(), nullptr) << path;
    EXPECT_EQ((*group)->path(), path);
    EXPECT_EQ(&(*group)->audioMixer(), &audio->bgmMixer->audioMixer()) << "one mixer";
  }
  CoinManager* wallet = CoinManager::Instance.get();
  ScoreManager* score = ScoreManager::Instance.get();
  ASSERT_NE(wallet, nullptr);
  ASSERT_NE(score, nullptr);
  launch.RunUntil("Intro", 10.0);
  ASSERT_EQ(launch.seen.back(), "Intro");
  // The same pointers after Boot has given way to Loading and then Intro show that the managers
  // outlive the scene that brought them.
  EXPECT_EQ(AudioManager::Instance.get(), audio);
  EXPECT_EQ(CoinManager::Instance.get(), wallet);
  EXPECT_EQ(ScoreManager::Instance.get(), score);
  EXPECT_NE(audio->envMixer.get(), nullptr);
}

// The survival list opens the arena; the arena's own copies of the persistent managers step
// aside for the ones the boot brought, so the wallet and the score carry over.
TEST(SceneFlowTest, TheSurvivalListOpensTheArenaWithTheBootManagers) {
  TempDir data;
  Launch launch(data.path());
  launch.tw().StepFrames(2);
  AudioManager* audio = AudioManager::Instance.get();
  CoinManager* wallet = CoinManager::Instance.get();
  ScoreManager* score = ScoreManager::Instance.get();
  ASSERT_TRUE(audio && wallet && score);
  SceneManager::Of(launch.tw().world()).LoadScene("Survival Lvl Selection");
  launch.RunUntil("Survival Lvl Selection", 1.0);
  ASSERT_EQ(launch.seen.back(), "Survival Lvl Selection");
  SceneObject* button = launch.tw()->Find("ButtonArena");
  ASSERT_NE(button, nullptr);
  // Invokes the button's listeners directly, with no pointer input, so this covers the wiring from
  // the button to the scene and not hit testing.
  button->GetComponent<Button>()->onClick.Invoke();
  launch.RunUntil("Survival Arena", 1.0);
  ASSERT_EQ(launch.seen.back(), "Survival Arena");
  // Gives the arena's own manager copies time to go before they are counted.
  launch.tw().StepFrames(2);
  EXPECT_EQ(AudioManager::Instance.get(), audio);
  EXPECT_EQ(CoinManager::Instance.get(), wallet);
  EXPECT_EQ(ScoreManager::Instance.get(), score);
  // The instance checks above would still pass with a stray second manager in the world; the
  // counts rule that out.
  EXPECT_EQ(launch.tw()->FindObjectsOfType<CoinManager>().size(), 1u);
  EXPECT_EQ(launch.tw()->FindObjectsOfType<ScoreManager>().size(), 1u);
  EXPECT_EQ(launch.tw()->FindObjectsOfType<AudioManager>().size(), 1u);
  for (const LogEntry& e : launch.tw().log().entries())
    EXPECT_FALSE(e.engine && e.level == LogLevel::Error) << e.text;
}

TEST(SceneFlowTest, TheLoadingScreenWaitsTwoSecondsOfGameTime) {
  TempDir data;
  Launch launch(data.path());
  launch.tw().StepFrames(2);
  LoadingScreenManager::LoadScene("TheEnd");
  launch.RunUntil("Loading", 1.0);
  ASSERT_FALSE(launch.seen.empty());
  ASSERT_EQ(launch.seen.back(), "Loading");
  launch.tw()->time().SetTimeScale(0.0f);
  launch.RunUntil("TheEnd", 5.0);  // time stands still: nothing loads
  EXPECT_EQ(launch.seen.back(), "Loading");
  launch.tw()->time().SetTimeScale(1.0f);
  // The frame that first showed Loading may already count towards the wait, so 1.9 seconds stays
  // about 0.1 seconds, or six frames, short of the two.
  launch.RunUntil("TheEnd", 1.9);
  EXPECT_EQ(launch.seen.back(), "Loading");
  // RunUntil counts afresh, so with the 1.9 seconds already run the scene has up to about 3.9
  // seconds of moving time to open.
  launch.RunUntil("TheEnd", 2.0);
  EXPECT_EQ(launch.seen.back(), "TheEnd");
}

TEST(SceneFlowTest, ProgressReadsAsAPercentageWithOneDecimal) {
  EXPECT_EQ(LoadingScreenManager::ProgressText(0.45f), "45.0%");
  EXPECT_EQ(LoadingScreenManager::ProgressText(0.0f), "0.0%");
  EXPECT_EQ(LoadingScreenManager::ProgressText(0.9f), "90.0%");
  EXPECT_EQ(LoadingScreenManager::ProgressText(1.0f), "100.0%");
}

TEST(SceneFlowTest, AnUnknownSceneIsAnEngineErrorAndNoChange) {
  TempDir data;
  Launch launch(data.path());
  // Stops on the first frame that shows Boot. Boot moves on to Loading by itself, so the few
  // frames stepped below must fall within its stay for the final check to hold.
  launch.RunUntil("Boot", 1.0);
  ASSERT_FALSE(launch.seen.empty());
  SceneManager::Of(launch.tw().world()).LoadScene("Nowhere");
  launch.tw().StepFrames(3);
  EXPECT_EQ(launch.tw()->activeScene().name(), "Boot");
  EXPECT_TRUE(launch.tw().log().ContainsText("Nowhere"));
}

}  // namespace
}  // namespace ghast::testing
