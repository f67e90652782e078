/*
 * Draws an agent's route as debug lines, giving up early when there is no agent, both switches are
 * off or no view shows lines.
 */
#include "zombies/DrawGizmos.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "platform/render/DebugLines.h"

namespace ghast {

void DrawGizmos::DrawAIGizmos(const NavMeshAgent* agent) const {
  if (!agent || (!drawPathToCurrentTarget && !drawLineToCurrentTarget)) return;
  World& world = agent->world();
  // Reading the path works it out afresh; in play nobody looks, so nothing is read.
  if (!DebugLines::Active(world)) return;
  DebugLines& lines = DebugLines::Of(world);
  const std::vector<Vector3>& corners = agent->path().corners;
  // Starting at 1 pairs each corner with the one before it: four corners give three lines, and an
  // empty or single-corner path gives none.
  if (drawPathToCurrentTarget)
    for (std::size_t i = 1; i < corners.size(); ++i)
      lines.DrawLine(corners[i - 1], corners[i], pathGizmoColor);
  // This line runs straight to the last corner, ignoring the bends between; an empty path has no
  // last corner to read.
  if (drawLineToCurrentTarget && !corners.empty())
    lines.DrawLine(agent->transform().position(), corners.back(), lineGizmoColor);
}

GHAST_REGISTER_RECORD(DrawGizmos) {
  type.Field("drawPathToCurrentTarget", &DrawGizmos::drawPathToCurrentTarget);
  type.Field("pathGizmoColor", &DrawGizmos::pathGizmoColor);
  type.Field("drawLineToCurrentTarget", &DrawGizmos::drawLineToCurrentTarget);
  type.Field("lineGizmoColor", &DrawGizmos::lineGizmoColor);
}

}  // namespace ghast
