#pragma once

#include <string>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/navigation/OffMeshLinkData.h"
#include "platform/routines/Routine.h"
#include "zombies/OffmeshLinksAreas.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;

// The zombie's crossings of off-mesh links (fences to vault, gaps to jump), held by the state
// manager as `offmeshBehaviour`. A zombie that dies while crossing keeps its agent, which is
// still carrying it over the link.
struct ZombieOffMeshBehaviour {
  // A crossing routine is under way (raised when it starts, cleared when it ends).
  bool hasTraversed = false;
  // The zombie is moving along a link.
  bool isTraversing = false;
  // The animator boolean of the current crossing.
  std::string currentAnimatorBool;
  float currentTransitDuration = 0.0f;
  // Height added over the current crossing, by its progress from 0 to 1.
  AnimationCurve currentOffmeshCurve;
  // One entry per kind of crossing.
  std::vector<OffmeshLinksAreas> OffMeshAreas;
  // The link, as the agent reported it when the crossing started.
  OffMeshLinkData _data;
  Vector3 _startPos{0.0f};
  Vector3 _endPos{0.0f};

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The crossing, a routine started on the state manager: raises the link's animator boolean,
  // carries the zombie in a straight line from where it stands to the link's end (lifted by the
  // curve) over the crossing's duration, then completes the link and clears the boolean. A
  // crossing whose duration is 0 (no entry for its boolean) goes to the end at once.
  Routine TraverseOffmesh();
  // Takes the link's data and the crossing's ends from the agent.
  void PrepareAIForOffmesh();
  // Picks the animator boolean by the side the zombie stands on (the link's
  // OffMeshLinkIdentifier) and the curve and duration of the first entry for it.
  void IdentifyOffmeshLink();

 private:
  void SetCrossingBool(bool value);

  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
