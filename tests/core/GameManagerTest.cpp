/*
 * Exercises the game manager's state changes, its single instance, its frame rate and its restart
 * flag. The fixture records every announced change as a (now, before) pair, and the tests compare
 * that record with the state, stepping frames where the manager defers its work.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using Change = std::pair<GameState, GameState>;

class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    token = GameManager::GameStateChanged.Subscribe(
        [this](GameState now, GameState before) { changes.emplace_back(now, before); });
  }
  // The event is static and outlives the fixture, while its handler captures `this`. Unsubscribing
  // here, before the members are destroyed, also keeps the world's teardown out of `changes`.
  ~GameManagerTest() override { GameManager::GameStateChanged.Unsubscribe(token); }

  std::vector<Change> changes;
  EventToken token = 0;
  TestWorld tw;
};

TEST_F(GameManagerTest, StartThenGameOverInOneFrame) {
  auto* gm = tw->CreateObject("GM").AddComponent<GameManager>();
  gm->StartGame();
  gm->GameOver();
  EXPECT_EQ(gm->gameState(), GameState::GameOver);
  EXPECT_EQ(changes, (std::vector<Change>{{GameState::GameOver, GameState::Prepare}}));
  tw.StepFrames(1);  // the start lands at the end of the frame
  EXPECT_EQ(gm->gameState(), GameState::Playing);
  EXPECT_EQ(changes, (std::vector<Change>{{GameState::GameOver, GameState::Prepare},
                                          {GameState::Playing, GameState::GameOver}}));
}

TEST_F(GameManagerTest, RepeatedGameOverCountsEveryCallAndAnnouncesOnce) {
  auto* gm = tw->CreateObject("GM").AddComponent<GameManager>();
  // The count is static and may already have been raised by other tests, so only the difference is
  // checked.
  const int before = GameManager::GameCount();
  gm->GameOver();
  gm->GameOver();
  EXPECT_EQ(GameManager::GameCount(), before + 2);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GameManagerTest, ANewerManagerReplacesTheOlder) {
  auto* older = tw->CreateObject("Old").AddComponent<GameManager>();
  // A Ref turns empty once its object is destroyed, which a raw pointer could not show.
  Ref<SceneObject> olderObject = &older->sceneObject();
  auto* newer = tw->CreateObject("New").AddComponent<GameManager>();
  EXPECT_FALSE(olderObject);
  EXPECT_EQ(GameManager::Instance(), newer);
  tw->DestroyNow(&newer->sceneObject());
  EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, FirstRunAsksForItsFrameRate) {
  tw->CreateObject("GM").AddComponent<GameManager>();
  tw.StepFrames(1);
  EXPECT_EQ(tw->time().targetFrameRate(), 30);
}

TEST_F(GameManagerTest, PrepareStartsTheGameOnlyAfterARestart) {
  auto* gm = tw->CreateObject("GM").AddComponent<GameManager>();
  gm->PrepareGame();
  // One frame more than a start needs, so a start wrongly scheduled here would show.
  tw.StepFrames(2);
  EXPECT_EQ(gm->gameState(), GameState::Prepare);
  GameManager::isRestart() = true;
  gm->PrepareGame();
  EXPECT_FALSE(GameManager::isRestart());
  tw.StepFrames(1);
  EXPECT_EQ(gm->gameState(), GameState::Playing);
}

}  // namespace
}  // namespace ghast::testing
