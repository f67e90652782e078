/*
 * Holds a fixed table of six quality levels and moves an index within it, counting the changes for
 * readers that depend on the level.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/World.h"

namespace ghast {

QualitySettings::QualitySettings(World& /*world*/)
    : levels_{{"Very Low", 0, 0.0f, 0}, {"Low", 0, 20.0f, 0},        {"Medium", 1, 40.0f, 0},
              {"High", 2, 70.0f, 2},    {"Very High", 3, 100.0f, 4}, {"Ultra", 4, 150.0f, 8}} {}

QualitySettings& QualitySettings::Of(World& world) {
  return world.GetOrAddSystem<QualitySettings>();
}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  for (const QualityLevel& l : levels_) out.push_back(l.name);
  return out;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  // Index -1 becomes 0 and 9 becomes 5, so current() stays inside the table. Asking for the level
  // already in use leaves the change count alone.
  const int clamped = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
  if (clamped == current_) return;
  current_ = clamped;
  ++changes_;
}

}  // namespace ghast
