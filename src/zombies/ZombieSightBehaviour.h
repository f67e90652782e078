#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"
#include "zombies/TargetsToDetect.h"

namespace ghast {

class Collider;
class GhastZombieStateManager;
class Transform;

// The zombie's eyes, held by the state manager as `sightBehaviour`: every `SearchIterationTime`
// seconds it looks for objects on `targetMask` layers within `Range` and inside its view cone of
// `Angle` degrees. What it sees unobstructed is offered to the target choice; what stands
// behind an `obstacleMask` collider leaves the chased player's last known position.
struct ZombieSightBehaviour {
  // Target tags and their priorities (an unlisted tag counts 0; a tag listed twice, its last
  // entry).
  std::vector<TargetsToDetect> targetsToDetect;
  // Metres; also the radius of the sensor trigger.
  float Range = 10.0f;
  // Full width of the view cone, in degrees.
  float Angle = 0.0f;
  // Seconds between two searches.
  float SearchIterationTime = 0.25f;
  LayerMask targetMask;
  LayerMask obstacleMask;
  // What the last search saw.
  std::vector<Ref<Transform>> visibleTargets;

  // Called by the state manager's creation wiring, after it started the sight routine.
  void Initialize(GhastZombieStateManager* mgr);
  // Makes the sensor trigger, which carries the zombie's trigger contacts out to its sight
  // range: a child "Sensor Trigger" on layer 12 with a trigger sphere of radius `Range`.
  void CreateSensorTrigger();
  // The sight routine, started on the state manager: a search every `SearchIterationTime`
  // seconds of game time (read anew each time), the first one interval after the start.
  Routine FindTargetsWithDelay();
  void SearchVisibleTarget();
  int PriorityOf(std::string_view tag) const;

 private:
  Ref<GhastZombieStateManager> _stateManager;
  // The colliders of the search under way; kept so a search allocates nothing.
  std::vector<Collider*> found_;
};

}  // namespace ghast
