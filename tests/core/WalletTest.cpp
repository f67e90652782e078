/*
 * Checks the saved coin and gem counts and the kill counter that lives only as long as its level.
 * The fixture subscribes to the static wallet events before a wallet exists, so a test can compare
 * three views of one change: the count in memory, the stored preference and the announced values.
 * Both types drop a second instance on creation.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/CoinManager.h"
#include "core/ZombieCount.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    coinsToken = CoinManager::CoinsUpdated.Subscribe([this](int c) { coinEvents.push_back(c); });
    gemsToken = CoinManager::GemsUpdated.Subscribe([this](int g) { gemEvents.push_back(g); });
  }
  // The events are static and outlive the fixture, so handlers that captured this object must be
  // removed before its vectors go.
  ~WalletTest() override {
    CoinManager::CoinsUpdated.Unsubscribe(coinsToken);
    CoinManager::GemsUpdated.Unsubscribe(gemsToken);
  }
  // Each count falls back on its own: with COINS stored as 42 and no GEMS, a call with 150 and 7
  // yields 42 coins and 7 gems.
  CoinManager& MakeWallet(int initialCoins, int initialGems) {
    SceneObject& o = tw->CreateObject("Wallet");
    o.SetActive(false);  // set the author's values before it is created
    auto* w = o.AddComponent<CoinManager>();
    w->initialCoins = initialCoins;
    w->initialGems = initialGems;
    o.SetActive(true);
    tw.StepFrames(1);  // first run loads the counts
    return *w;
  }

  // Declared ahead of the world, so they are destroyed after it.
  std::vector<int> coinEvents, gemEvents;
  EventToken coinsToken = 0, gemsToken = 0;
  TestWorld tw;
};

TEST_F(WalletTest, FirstLaunchUsesTheInitialCountsAndWritesNothing) {
  CoinManager& w = MakeWallet(150, 7);
  EXPECT_EQ(w.Coins(), 150);
  EXPECT_EQ(w.Gems(), 7);
  EXPECT_FALSE(tw->prefs().HasKey("COINS"));
  EXPECT_FALSE(tw->prefs().HasKey("GEMS"));
  // Loading the counts is not a change, so it raises no event.
  EXPECT_TRUE(coinEvents.empty());
}

TEST_F(WalletTest, StoredCountsWinOverTheInitialOnes) {
  tw->prefs().SetInt("COINS", 42);
  CoinManager& w = MakeWallet(150, 7);
  EXPECT_EQ(w.Coins(), 42);
  EXPECT_EQ(w.Gems(), 7);
}

TEST_F(WalletTest, EveryChangeIsStoredAndAnnounced) {
  CoinManager& w = MakeWallet(10, 3);
  // Adding nothing still writes and announces, which is why 10 is the first event; 10 + 25 = 35
  // and 35 - 5 = 30 follow.
  w.AddCoins(0);
  EXPECT_EQ(tw->prefs().GetInt("COINS", -1), 10);
  w.AddCoins(25);
  w.RemoveCoins(5);
  w.RemoveGems(5);  // no bounds: 3 - 5
  EXPECT_EQ(coinEvents, (std::vector<int>{10, 35, 30}));
  EXPECT_EQ(gemEvents, (std::vector<int>{-2}));
  EXPECT_EQ(tw->prefs().GetInt("COINS", -1), 30);
  EXPECT_EQ(tw->prefs().GetInt("GEMS", 0), -2);
  EXPECT_EQ(w.Gems(), -2);
}

TEST_F(WalletTest, ASecondWalletIsDestroyedAndTheFirstKeepsItsCounts) {
  CoinManager& w = MakeWallet(10, 3);
  w.AddCoins(5);
  SceneObject& copy = tw->CreateObject("Wallet copy");
  Ref<SceneObject> copyRef = &copy;
  copy.AddComponent<CoinManager>();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(CoinManager::Instance.get(), &w);
  EXPECT_EQ(w.Coins(), 15);
  EXPECT_EQ(w.sceneObject().scene(), &tw->persistentSet());
}

TEST(ZombieCountTest, EachLevelCountsFromZeroAndASecondCounterGoes) {
  TestWorld tw;
  Scene& level1 = tw->CreateScene("Level1");
  tw->SetActiveScene(level1);
  auto* counter = tw->CreateObject("Kills").AddComponent<ZombieCount>();
  SceneObject& second = tw->CreateObject("Kills again");
  Ref<SceneObject> secondRef = &second;
  second.AddComponent<ZombieCount>();
  EXPECT_FALSE(secondRef);
  tw.StepFrames(1);
  for (int i = 0; i < 3; ++i) ZombieCount::Instance->AddZombieCount(1);
  EXPECT_EQ(counter->ZombieKilled, 3);

  // Unlike the wallet, the counter goes with its scene, so the next level's counter can take the
  // place and start at 0.
  tw->UnloadScene(level1);
  EXPECT_FALSE(ZombieCount::Instance);  // a destroyed counter is not live
  tw->SetActiveScene(tw->CreateScene("Level2"));
  tw->CreateObject("Kills").AddComponent<ZombieCount>();
  tw.StepFrames(1);
  EXPECT_EQ(ZombieCount::Instance->ZombieKilled, 0);
}

}  // namespace
}  // namespace ghast::testing
