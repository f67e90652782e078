#include <vector>

#include <gtest/gtest.h>

#include "outcome/ScoreManager.h"
#include "outcome/ScoreToGive.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Records the two static events while a test runs.
struct ScoreEvents {
  ScoreEvents() {
    scoreToken = ScoreManager::ScoreUpdated.Subscribe([this](int s) { scores.push_back(s); });
    highToken = ScoreManager::HighscoreUpdated.Subscribe([this](int h) { highs.push_back(h); });
  }
  ~ScoreEvents() {
    ScoreManager::ScoreUpdated.Unsubscribe(scoreToken);
    ScoreManager::HighscoreUpdated.Unsubscribe(highToken);
  }
  std::vector<int> scores, highs;
  EventToken scoreToken = 0, highToken = 0;
};

ScoreManager& MakeKeeper(TestWorld& tw) {
  auto* keeper = tw->CreateObject("ScoreManager").AddComponent<ScoreManager>();
  tw.StepFrames(1);  // its first run reads the stored high score
  return *keeper;
}

TEST(ScoreManagerTest, AdditionsAnnounceTheScoreAndRaiseTheStoredHighScore) {
  ScoreEvents events;
  TestWorld tw;
  tw->prefs().SetInt("HIGHSCORE", 150);
  ScoreManager& keeper = MakeKeeper(tw);
  EXPECT_EQ(keeper.HighScore(), 150);

  keeper.AddScore(100);
  EXPECT_FALSE(keeper.HasNewHighScore());
  keeper.AddScore(100);
  EXPECT_TRUE(keeper.HasNewHighScore());
  EXPECT_EQ(keeper.HighScore(), 200);
  EXPECT_EQ(tw->prefs().GetInt("HIGHSCORE", 0), 200);
  EXPECT_EQ(events.scores, (std::vector<int>{100, 200}));
  EXPECT_EQ(events.highs, (std::vector<int>{200}));
}

TEST(ScoreManagerTest, AddingZeroAtTheHighScoreAnnouncesButKeepsTheHighScore) {
  TestWorld tw;
  ScoreManager& keeper = MakeKeeper(tw);
  keeper.AddScore(40);
  ASSERT_TRUE(keeper.HasNewHighScore());
  ScoreEvents events;
  tw->prefs().SetInt("HIGHSCORE", 39);  // a rewrite would put 40 back

  keeper.AddScore(0);
  EXPECT_EQ(events.scores, (std::vector<int>{40}));
  EXPECT_TRUE(events.highs.empty());
  EXPECT_FALSE(keeper.HasNewHighScore());
  EXPECT_EQ(tw->prefs().GetInt("HIGHSCORE", 0), 39);
}

TEST(ScoreManagerTest, LowerLeaderboardBestLeavesTheHighScore) {
  ScoreEvents events;
  TestWorld tw;
  ScoreManager& keeper = MakeKeeper(tw);
  keeper.UpdateHighScore(500);
  keeper.UpdateHighScore(300);
  EXPECT_EQ(keeper.HighScore(), 500);
  EXPECT_EQ(events.highs, (std::vector<int>{500}));
}

// The score keeper lives for the launch: the score adds up over levels, a second keeper in a
// later level destroys itself, and only a new launch starts from 0 with the best kept.
TEST(ScoreManagerTest, TheScoreAddsUpOverLevelsAndTheHighScoreOutlivesTheLaunch) {
  TempDir data;
  {
    TestWorld tw(TestWorld::Options{.dataDirectory = data.path()});
    ScoreManager& keeper = MakeKeeper(tw);
    keeper.AddScore(700);  // level one
    SceneObject& copy = tw->CreateObject("ScoreManager");
    copy.AddComponent<ScoreManager>();  // level two brings its own keeper
    tw.StepFrames(1);
    EXPECT_EQ(ScoreManager::Instance.get(), &keeper);
    EXPECT_EQ(tw->FindObjectsOfType<ScoreManager>().size(), 1u);
    ScoreToGive* bonus = tw->CreateObject("Bonus").AddComponent<ScoreToGive>();
    bonus->ScoreOnDead = 250;
    bonus->GiveScore();
    EXPECT_EQ(keeper.Score(), 950);
  }
  TestWorld tw(TestWorld::Options{.dataDirectory = data.path()});
  ScoreManager& keeper = MakeKeeper(tw);
  EXPECT_EQ(keeper.Score(), 0);
  EXPECT_EQ(keeper.HighScore(), 950);
}

TEST(ScoreManagerTest, ScoreToGiveWithoutAKeeperDoesNothing) {
  TestWorld tw;
  ScoreToGive* bonus = tw->CreateObject("Bonus").AddComponent<ScoreToGive>();
  bonus->ScoreOnDead = 10;
  bonus->GiveScore();
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ghast::testing
