#pragma once

#include "platform/core/World.h"

namespace ghast {

// Bound to a button: opens the end scene "TheEnd" at once.
class LoadEndLevel : public Behaviour {
 public:
  void GoToEndScene();
};

}  // namespace ghast
