/*
 * Follows a run from outside by polling the game's singletons. Observe is meant to be called
 * repeatedly: it compares what it sees with what it remembered, logs the waves as they start and
 * clear, and keeps the money paid and the outcome for Summary.
 */
#include "RunReport.h"

#include <fmt/format.h>

#include "core/CoinManager.h"
#include "core/ZombieCount.h"
#include "outcome/GameOver.h"
#include "outcome/GameWin.h"
#include "outcome/ScoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "zombies/WaveSpawner.h"

namespace ghast {

RunReport::RunReport(World& world) : world_(world) {}

// Counts as 0 while no ZombieCount exists; Score treats a missing ScoreManager the same way.
int RunReport::Kills() const {
  const ZombieCount* count = ZombieCount::Instance.get();
  return count ? count->ZombieKilled : 0;
}

int RunReport::Score() const {
  const ScoreManager* keeper = ScoreManager::Instance.get();
  return keeper ? keeper->Score() : 0;
}

void RunReport::Observe() {
  if (const CoinManager* wallet = CoinManager::Instance.get()) {
    // The first sight of the wallet sets the baseline: 500 coins then and 620 now are 120 paid.
    // Spending lowers the figure.
    if (!walletSeen_) {
      walletSeen_ = true;
      coinsAtStart_ = wallet->Coins();
      gemsAtStart_ = wallet->Gems();
    }
    coinsPaid_ = wallet->Coins() - coinsAtStart_;
    gemsPaid_ = wallet->Gems() - gemsAtStart_;
  }
  if (const WaveSpawner* spawner = WaveSpawner::Instance.get()) {
    if (spawner != spawner_) {  // a new level
      spawner_ = spawner;
      wave_ = spawner->_currentWave;
      waveStarted_ = false;
    }
    // Catches up when several waves have passed since the last call; those never seen started get
    // no "cleared" line.
    while (wave_ < spawner->_currentWave) {
      if (waveStarted_)
        Log::Message(fmt::format("ghast: wave {} cleared: {} kills, score {}", wave_ + 1, Kills(),
                                 Score()));
      ++wave_;
      waveStarted_ = false;
    }
    // The bounds check guards the _Waves[wave_] lookup below, as the wave number can run past the
    // last wave.
    if (!waveStarted_ && spawner->_currentWaveTotalZombies > 0 &&
        wave_ < static_cast<int>(spawner->_Waves.size())) {
      waveStarted_ = true;
      Log::Message(fmt::format("ghast: wave {} of {} started: {} zombies", wave_ + 1,
                               spawner->_Waves.size(), spawner->_Waves[wave_].NoOfZombies));
    }
  }
  // The first outcome found is final.
  if (outcome_.empty()) {
    const GameWin* win = GameWin::Instance.get();
    const GameOver* lose = GameOver::Instance.get();
    // A win runs the game-over sequence too, so the win is asked first.
    if (win && win->isGameWin) {
      if (waveStarted_)
        Log::Message(fmt::format("ghast: wave {} cleared: {} kills, score {}", wave_ + 1, Kills(),
                                 Score()));
      waveStarted_ = false;
      outcome_ = "won";
    } else if (lose && lose->isGameOver) {
      outcome_ = "lost";
    }
  }
}

std::string RunReport::Summary() const {
  return fmt::format(
      "ghast: outcome {}, {} kills, score {}, {} coins and {} gems paid, {:.1f} s simulated",
      outcome_.empty() ? "undecided" : outcome_, Kills(), Score(), coinsPaid_, gemsPaid_,
      world_.time().unscaledTime());
}

}  // namespace ghast
