#pragma once

#include "platform/core/World.h"

namespace ghast {

// A fixed score the scene author hands out by binding GiveScore, for example to a death event.
class ScoreToGive : public Behaviour {
 public:
  int ScoreOnDead = 0;

  // Adds ScoreOnDead to the live score keeper; nothing when there is none.
  void GiveScore();
};

}  // namespace ghast
