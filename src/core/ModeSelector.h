#pragma once

#include <string>

#include "platform/core/World.h"

namespace ghast {

// Bound to buttons: opens the named scene at once.
class ModeSelector : public Behaviour {
 public:
  void OpenScene(const std::string& name);
};

}  // namespace ghast
