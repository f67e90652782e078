#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;
class Transform;

// What the zombie chases, held by the state manager as `chaseBehaviour`. The idle action clears
// the target; a zombie released by a wave spawner is given the spawner's target when it is
// created; the death removes the last-known-position marker.
struct ZombieChaseTargetBehaviour {
  // Tag of the target being chased; empty when there is none.
  std::string currentChasingTargetTag;
  // What the zombie walks to while chasing.
  Ref<Transform> targetPosition;
  // The walk blend value while chasing.
  float chaseAnimation = 2.0f;
  // Turn the head towards the target while chasing or attacking.
  bool useHeadTrack = true;
  // The marker of the last known position of the chased player.
  Ref<Transform> lastPlayerPosition;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
