/*
 * Keeps a running score in memory and the high score in the preference store, raising an event
 * when either changes.
 */
#include "outcome/ScoreManager.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void ScoreManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    world().DestroyNow(&sceneObject());
    // Returning here keeps a duplicate from replacing Instance or becoming persistent.
    return;
  }
  Instance = this;
  world().MakePersistent(sceneObject());
}

void ScoreManager::Reset() {
  score_ = 0;
  highScore_ = world().prefs().GetInt(HIGHSCORE, 0);
  hasNewHighScore_ = false;
}

void ScoreManager::AddScore(int amount) {
  // Wraps like the store's 32-bit integers instead of overflowing.
  score_ = static_cast<int>(static_cast<unsigned int>(score_) + static_cast<unsigned int>(amount));
  // Listeners run before the high score is updated, so HasNewHighScore still describes the
  // previous addition.
  ScoreUpdated.Raise(score_);
  // Taken before UpdateHighScore overwrites it. With a high score of 100 and a score going from 90
  // to 110, the flag compares 110 with 100; against the updated value it would be false.
  const int old = highScore_;
  if (score_ > old) UpdateHighScore(score_);
  hasNewHighScore_ = score_ > old;
}

void ScoreManager::UpdateHighScore(int newHighScore) {
  if (newHighScore <= highScore_) return;
  highScore_ = newHighScore;
  world().prefs().SetInt(HIGHSCORE, highScore_);
  HighscoreUpdated.Raise(highScore_);
}

GHAST_REGISTER_COMPONENT(ScoreManager) {
  type.Method("AddScore", &ScoreManager::AddScore);
  type.Method("UpdateHighScore", &ScoreManager::UpdateHighScore);
  type.Method("Reset", &ScoreManager::Reset);
}

}  // namespace ghast
