/*
 * Keeps two running counts in memory and mirrors each change to the preference store. An add or
 * remove call computes the new count, stores it, then raises the matching event, so listeners find
 * memory and store already agreeing. Start loads the counts through Reset.
 */
#include "core/CoinManager.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void CoinManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    world().DestroyNow(&sceneObject());
    return;
  }
  Instance = this;
  world().MakePersistent(sceneObject());
}

// Has to run before the first change: until then both counts are 0, and adding 5 would store 5
// over a saved 100.
void CoinManager::Reset() {
  PreferenceStore& store = world().prefs();
  _coins = store.GetInt(PPK_COINS, initialCoins);
  _gems = store.GetInt(PPK_GEMS, initialGems);
}

// Counts are plain 32-bit integers without bounds; like the store's integers, they wrap.
static int Wrap(long long v) { return static_cast<int>(static_cast<unsigned int>(v)); }

// The sum is formed in 64 bits and then wrapped, so 2147483647 plus 1 becomes -2147483648 without
// signed overflow.
void CoinManager::AddCoins(int amount) {
  _coins = Wrap(static_cast<long long>(_coins) + amount);
  world().prefs().SetInt(PPK_COINS, _coins);
  CoinsUpdated.Raise(_coins);
}

// A negative amount adds: removing -5 from 10 leaves 15.
void CoinManager::RemoveCoins(int amount) {
  _coins = Wrap(static_cast<long long>(_coins) - amount);
  world().prefs().SetInt(PPK_COINS, _coins);
  CoinsUpdated.Raise(_coins);
}

void CoinManager::AddGems(int amount) {
  _gems = Wrap(static_cast<long long>(_gems) + amount);
  world().prefs().SetInt(PPK_GEMS, _gems);
  GemsUpdated.Raise(_gems);
}

void CoinManager::RemoveGems(int amount) {
  _gems = Wrap(static_cast<long long>(_gems) - amount);
  world().prefs().SetInt(PPK_GEMS, _gems);
  GemsUpdated.Raise(_gems);
}

GHAST_REGISTER_COMPONENT(CoinManager) {
  type.Field("initialCoins", &CoinManager::initialCoins);
  type.Field("initialGems", &CoinManager::initialGems);
  type.Method("AddCoins", &CoinManager::AddCoins);
  type.Method("RemoveCoins", &CoinManager::RemoveCoins);
  type.Method("AddGems", &CoinManager::AddGems);
  type.Method("RemoveGems", &CoinManager::RemoveGems);
  type.Method("Reset", &CoinManager::Reset);
}

}  // namespace ghast
