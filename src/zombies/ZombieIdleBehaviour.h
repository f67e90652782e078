#pragma once

#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;

// The action of the state `Idle`, held by the state manager as `idleBehaviour`: the zombie stands,
// lets its walk blend settle to 0 and counts the patrol delay.
struct ZombieIdleBehaviour {
  // Rate factor of the walk blend's decay to 0 while idling.
  float idleTransitionDuration = 5.0f;
  // The idle variant, passed to the animator float "idleAnimation".
  float idleAnimation = 0.0f;

  // Called by the state manager when the zombie is created.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // Every physics step while the zombie idles.
  void Idle();

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
