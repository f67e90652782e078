#pragma once

#include "platform/core/Ref.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class NavMeshAgent;

// The zombie's swings, held by the state manager as `attackBehaviour`. The attack state of the
// animator (ZombieAttack) raises "isAttacking" and holds `canAttack` open during the part of
// the swing that can hurt.
struct ZombieAttackBehaviour {
  // Reach of the attack search, in metres.
  float AttackDistance = 2.0f;
  // Full width of the attack cone, in degrees.
  float Angle = 0.0f;
  // Seconds between two attack searches.
  float SearchIterationTime = 0.25f;
  // Seconds between swings.
  float AttackDelay = 1.0f;
  // A swing deals minDamage up to maxDamage - 1.
  int maxDamage = 10;
  int minDamage = 5;

  // The animator boolean "isAttacking": an attack state is playing.
  bool isAttacking = false;
  // The current swing has dealt its damage.
  bool hasAttacked = false;
  // The swing's damage window is open.
  bool canAttack = false;
  // Busy with a barricade.
  bool isAttackingBarricades = false;
  // Swing delay clock.
  float _timer = 0.0f;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);

 private:
  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
};

}  // namespace ghast
