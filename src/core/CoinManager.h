#pragma once

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace ghast {

// The wallet: the player's coins and gems for the whole launch. Counts are loaded from the
// preference store when it first runs, every change is written straight back and announced.
// Amounts are not checked: callers decide whether a purchase is allowed.
class CoinManager : public Behaviour {
 public:
  static inline Ref<CoinManager> Instance;
  // Raised after every change, with the new count.
  static inline Event<int> CoinsUpdated;
  static inline Event<int> GemsUpdated;

  int initialCoins = 0;  // when the store has no "COINS"
  int initialGems = 0;   // when the store has no "GEMS"
  int _coins = 0;
  int _gems = 0;
  static constexpr const char* PPK_COINS = "COINS";
  static constexpr const char* PPK_GEMS = "GEMS";

  int Coins() const { return _coins; }
  int Gems() const { return _gems; }
  void AddCoins(int amount);
  void RemoveCoins(int amount);
  void AddGems(int amount);
  void RemoveGems(int amount);
  // Reloads both counts from the store; announces nothing.
  void Reset();

  void OnCreate() override;
  void Start() override { Reset(); }
};

}  // namespace ghast
