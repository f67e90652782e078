#pragma once

#include <string>

#include "platform/core/Color.h"

namespace ghast {

// One kind of marker the minimap draws: the objects with `Tag` get it in `minimapIconColor` at
// `iconScale`. "ShooterAI-Enemy" and "ShooterAI-Companion" pick the armed enemies or the armed
// companions among the objects tagged "ShooterAI".
struct MinimapIcon {
  std::string Tag = "GhastZombie";
  Color minimapIconColor{1.0f, 1.0f, 1.0f, 1.0f};
  float iconScale = 1.0f;
};

}  // namespace ghast
