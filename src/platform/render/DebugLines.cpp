#include "platform/render/DebugLines.h"

#include "platform/core/World.h"

namespace ghast {

DebugLines::DebugLines(World& world) {
  world.SubscribePhase(FramePhase::EndOfFrame, this);
}

DebugLines& DebugLines::Of(World& world) {
  return world.GetOrAddSystem<DebugLines>();
}

bool DebugLines::Active(const World& world) {
  const DebugLines* lines = world.GetSystem<DebugLines>();
  return lines && lines->enabled;
}

void DebugLines::DrawLine(const Vector3& start, const Vector3& end, const Color& color) {
  if (enabled) lines_.push_back(Line{start, end, color});
}

// After the frame was drawn: the next frame starts without lines (the list keeps its room).
void DebugLines::RunPhase(FramePhase phase) {
  if (phase == FramePhase::EndOfFrame) lines_.clear();
}

}  // namespace ghast
