#pragma once

#include <vector>

#include "platform/core/World.h"

namespace ghast {

// A patrol route whose child transforms are its waypoints. At creation every transform of the
// path (its own included) becomes a "Destination" trigger on the "Destination" layer (11), which
// is how a patrolling zombie notices it has arrived; the path's own object then drops its first
// collider, so only the waypoints stay reachable.
class WaypointsPath : public Behaviour {
 public:
  // The route, in visiting order; zombies start again at the first after the last.
  std::vector<Ref<Transform>> waypoints;

  void OnCreate() override;
};

}  // namespace ghast
