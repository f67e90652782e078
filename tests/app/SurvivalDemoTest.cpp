// The survival arena played to its end in-process, exactly as `ghast --headless --scene
// "Survival Arena" --autoplay --seed N` plays it: the bot against every wave, and an idle player
// against the first one. What was paid is read back from the store by a second launch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "core/CoinManager.h"
#include "core/GameManager.h"
#include "outcome/GameOver.h"
#include "outcome/GameWin.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"
#include "zombies/WaveSpawner.h"

namespace ghast {
namespace {

constexpr const char* kArena = "Survival Arena";

bool Shown(const Ref<SceneObject>& screen) {
  const SceneObject* s = screen.get();
  return s && s->activeInHierarchy() && CanvasGroup::AlphaAt(*s) > 0.99f;
}

struct DemoRun {
  std::string summary;
  // The run's own lines: waves started and cleared, the summary.
  std::vector<std::string> progress;
  int engineErrors = 0;
  int zombiesInWaves = 0;
  bool winShown = false;
  bool gameOverShown = false;
  std::optional<GameState> finalState;
  // The level's unlock key and the wallet as a later launch finds them in the store.
  std::string levelKey;
  int storedLevel = -1;
  int storedCoins = -1;
  int storedGems = -1;
  int initialCoins = 0;
  int initialGems = 0;
};

DemoRun Play(std::uint64_t seed, bool autoplay) {
  testing::TempDir data;
  RunOptions options;
  options.headless = true;
  options.scene = kArena;
  options.autoplay = autoplay;
  options.seed = seed;
  options.dataDirectory = data.path();
  // Ends a few seconds after the outcome; an idle player is caught well within this.
  options.seconds = 300.0;

  DemoRun run;
  const bool echo = Log::echo();
  Log::SetEcho(false);
  {
    LogCapture log;
    World world(HeadlessWorldOptions(options));
    run.summary = PlayHeadless(world, options);
    for (const std::string& line : log.Texts(LogLevel::Message))
      if (line.rfind("ghast: wave", 0) == 0 || line.rfind("ghast: outcome", 0) == 0)
        run.progress.push_back(line);
    for (const LogEntry& entry : log.entries())
      if (entry.level == LogLevel::Error && entry.engine) ++run.engineErrors;
    if (const WaveSpawner* spawner = WaveSpawner::Instance.get())
      for (const Wave& wave : spawner->_Waves) run.zombiesInWaves += wave.NoOfZombies;
    if (const GameWin* win = GameWin::Instance.get()) {
      run.winShown = Shown(win->GameWinUI);
      run.levelKey = "Level" + std::to_string(win->LevelCount);
    }
    if (const GameOver* lose = GameOver::Instance.get()) run.gameOverShown = Shown(lose->GameOverUI);
    if (const GameManager* game = GameManager::Instance()) run.finalState = game->gameState();
    if (const CoinManager* wallet = CoinManager::Instance.get()) {
      run.initialCoins = wallet->initialCoins;
      run.initialGems = wallet->initialGems;
    }
    world.Shutdown();
  }
  {
    World later(HeadlessWorldOptions(options));
    PreferenceStore& store = later.prefs();
    run.storedLevel = store.GetInt(run.levelKey, 0);
    run.storedCoins = store.GetInt(CoinManager::PPK_COINS, run.initialCoins);
    run.storedGems = store.GetInt(CoinManager::PPK_GEMS, run.initialGems);
    later.Shutdown();
  }
  Log::SetEcho(echo);
  return run;
}

// "…, 150 coins and 3 gems paid, …" -> {150, 3}.
std::pair<int, int> Paid(const std::string& summary) {
  const auto at = summary.find(" coins and ");
  const auto comma = summary.rfind(", ", at);
  if (at == std::string::npos || comma == std::string::npos) return {-1, -1};
  const int coins = std::stoi(summary.substr(comma + 2, at - comma - 2));
  const int gems = std::stoi(summary.substr(at + 11));
  return {coins, gems};
}

TEST(SurvivalDemoTest, TheBotClearsEveryWaveAndTheRewardIsKept) {
  const DemoRun run = Play(1, true);
  EXPECT_EQ(run.engineErrors, 0);
  ASSERT_GT(run.zombiesInWaves, 0);
  EXPECT_EQ(run.summary.rfind("ghast: outcome won, " + std::to_string(run.zombiesInWaves) +
                                  " kills, ",
                              0),
            0u)
      << run.summary;
  // A line as each wave starts and as it is cleared, then the summary.
  ASSERT_FALSE(run.progress.empty());
  EXPECT_EQ(run.progress.back(), run.summary);
  EXPECT_EQ(run.progress.front().rfind("ghast: wave 1 of ", 0), 0u) << run.progress.front();
  EXPECT_EQ(run.progress.size() % 2, 1u);
  EXPECT_TRUE(run.winShown);
  // A win runs the game-over sequence too: the state alone would not tell a win.
  EXPECT_EQ(run.finalState, GameState::GameOver);

  const auto [coins, gems] = Paid(run.summary);
  EXPECT_GT(coins, 0);
  EXPECT_GT(gems, 0);
  EXPECT_EQ(run.storedCoins, run.initialCoins + coins);
  EXPECT_EQ(run.storedGems, run.initialGems + gems);
  EXPECT_EQ(run.levelKey, "Level2");
  EXPECT_EQ(run.storedLevel, 1);
}

TEST(SurvivalDemoTest, AnIdlePlayerIsKilledAndNothingIsPaid) {
  const DemoRun run = Play(1, false);
  EXPECT_EQ(run.engineErrors, 0);
  EXPECT_EQ(run.summary.rfind("ghast: outcome lost, ", 0), 0u) << run.summary;
  EXPECT_NE(run.summary.find(" 0 coins and 0 gems paid"), std::string::npos) << run.summary;
  EXPECT_TRUE(run.gameOverShown);
  EXPECT_FALSE(run.winShown);
  EXPECT_EQ(run.finalState, GameState::GameOver);
  EXPECT_EQ(run.storedCoins, run.initialCoins);
  EXPECT_EQ(run.storedGems, run.initialGems);
  EXPECT_EQ(run.storedLevel, 0);
}

TEST(SurvivalDemoTest, TheSameSeedPlaysTheSameRun) {
  const DemoRun first = Play(7, true);
  const DemoRun second = Play(7, true);
  ASSERT_FALSE(first.progress.empty());
  EXPECT_EQ(first.progress, second.progress);
}

}  // namespace
}  // namespace ghast
