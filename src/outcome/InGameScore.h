#pragma once

#include "platform/core/World.h"

namespace ghast {

class Text;

// The HUD's score: the text on its own object shows the launch's score in plain decimal, every
// frame.
class InGameScore : public Behaviour {
 public:
  Ref<Text> Score;  // taken from the own object when it first runs
  int scorecount = 0;

  void Start() override;
  void Update() override;
};

}  // namespace ghast
