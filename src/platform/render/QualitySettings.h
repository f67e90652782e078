#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace ghast {

class World;

// One graphics quality level and what the drawing scales by it.
struct QualityLevel {
  std::string name;
  int pixelLightCount = 1;
  float shadowDistance = 0.0f;  // 0: no shadows
  int antiAliasing = 0;         // samples: 0, 2, 4 or 8
};

// The named quality levels, lowest first, and the one in use. One per world
// (`QualitySettings::Of(world)`); it starts at "Medium" (level 2), the settings screen's default.
class QualitySettings final : public WorldSystem {
 public:
  explicit QualitySettings(World& world);
  static QualitySettings& Of(World& world);

  const std::vector<QualityLevel>& levels() const { return levels_; }
  std::vector<std::string> names() const;
  int GetQualityLevel() const { return current_; }
  const QualityLevel& current() const { return levels_[static_cast<std::size_t>(current_)]; }
  // A level outside the list is clamped into it. `applyExpensiveChanges` is accepted for the
  // game's calls; headless, every change is cheap.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // Grows on every change of level, so the drawing knows when to rebuild what depends on it.
  std::uint64_t changeCount() const { return changes_; }

 private:
  std::vector<QualityLevel> levels_;
  int current_ = 2;
  std::uint64_t changes_ = 0;
};

}  // namespace ghast
