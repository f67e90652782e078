#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "zombies/OffmeshLinksAreas.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;

// The zombie's crossings of off-mesh links (fences to vault, gaps to jump), held by the state
// manager as `offmeshBehaviour`. A zombie that dies while crossing keeps its agent, which is
// still carrying it over the link.
struct ZombieOffMeshBehaviour {
  // A crossing routine is under way.
  bool hasTraversed = false;
  // The zombie is moving along a link.
  bool isTraversing = false;
  std::string currentAnimatorBool;
  float currentTransitDuration = 0.0f;
  // One entry per kind of crossing.
  std::vector<OffmeshLinksAreas> OffMeshAreas;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
