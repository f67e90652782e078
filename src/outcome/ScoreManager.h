#pragma once

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace ghast {

// The score keeper: the score of the whole launch (it grows over every level and runner game and
// is never reset after its first run) and the high score kept under "HIGHSCORE". The first
// instance stays for the launch; later copies destroy their own object at creation.
class ScoreManager : public Behaviour {
 public:
  static inline Ref<ScoreManager> Instance;
  // Raised on every addition with the new score.
  static inline Event<int> ScoreUpdated;
  // Raised when the high score changes, with the new high score.
  static inline Event<int> HighscoreUpdated;
  static constexpr const char* HIGHSCORE = "HIGHSCORE";

  int Score() const { return score_; }
  int HighScore() const { return highScore_; }
  // True when the last addition raised the score above the high score held before it.
  bool HasNewHighScore() const { return hasNewHighScore_; }

  void AddScore(int amount);
  // Keeps the higher of the two; a new high score is stored and announced.
  void UpdateHighScore(int newHighScore);
  // Score 0, the stored high score, no new high score.
  void Reset();

  void OnCreate() override;
  void Start() override { Reset(); }

 private:
  int score_ = 0;
  int highScore_ = 0;
  bool hasNewHighScore_ = false;
};

}  // namespace ghast
