#pragma once

#include "platform/core/Color.h"

namespace ghast {

class NavMeshAgent;

// The debug drawing of an AI's navigation, held by the zombie state manager as `drawGizmos`:
// the agent's current path, corner to corner, and a line from the agent to the path's end.
// The lines show in the development views only, each for one frame.
struct DrawGizmos {
  bool drawPathToCurrentTarget = true;
  Color pathGizmoColor{0.0f, 1.0f, 1.0f, 1.0f};
  bool drawLineToCurrentTarget = true;
  Color lineGizmoColor{0.0f, 1.0f, 0.0f, 1.0f};

  // Called by the state manager once per physics step, after its AI step. Nothing without an
  // agent, or while no development view shows debug lines.
  void DrawAIGizmos(const NavMeshAgent* agent) const;
};

}  // namespace ghast
