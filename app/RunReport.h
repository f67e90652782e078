#pragma once

#include <string>

namespace ghast {

class World;

// The progress lines of a demo run: one when each wave starts and when it is cleared (kills and
// score so far), and a closing summary (outcome, kills, score, coins and gems paid, simulated
// time). It reads the level's own counters; it plays no part in the game.
class RunReport {
 public:
  explicit RunReport(World& world);

  // After every frame.
  void Observe();
  // The level has been won or lost.
  bool ended() const { return !outcome_.empty(); }
  // The closing summary line.
  std::string Summary() const;

 private:
  int Kills() const;
  int Score() const;

  World& world_;
  const void* spawner_ = nullptr;
  int wave_ = -1;
  bool waveStarted_ = false;
  int coinsAtStart_ = 0;
  int gemsAtStart_ = 0;
  int coinsPaid_ = 0;
  int gemsPaid_ = 0;
  bool walletSeen_ = false;
  std::string outcome_;
};

}  // namespace ghast
