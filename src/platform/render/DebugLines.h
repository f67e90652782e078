#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class World;

// Lines that game code draws for the development views (an AI's path, a sight cone): each line
// shows for the frame it was drawn in and is gone at the end of that frame. Lines are kept only
// while a development view is open (`enabled`), so code that draws every step costs next to
// nothing in play; callers with work to do before drawing ask `Active` first.
class DebugLines final : public WorldSystem {
 public:
  struct Line {
    Vector3 start{0.0f};
    Vector3 end{0.0f};
    Color color;
  };

  explicit DebugLines(World& world);

  // The world's lines, made on first need (switched off).
  static DebugLines& Of(World& world);
  // Whether lines drawn in `world` are kept now; false when nothing asked for them yet.
  static bool Active(const World& world);

  bool enabled = false;

  void DrawLine(const Vector3& start, const Vector3& end, const Color& color);
  // The lines of this frame so far.
  const std::vector<Line>& lines() const { return lines_; }

  void RunPhase(FramePhase phase) override;

 private:
  std::vector<Line> lines_;
};

}  // namespace ghast
