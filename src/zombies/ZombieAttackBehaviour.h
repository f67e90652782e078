#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"

namespace ghast {

class Animator;
class Collider;
class DynamicBarricades;
class GambitFPSController;
class GhastZombieStateManager;
class NavMeshAgent;
class ShooterAIStateManager;
class Transform;

// The zombie's swings, held by the state manager as `attackBehaviour`. Every
// `SearchIterationTime` seconds it looks for the player, an armed enemy or a barricade within
// `AttackDistance` and inside its cone of `Angle` degrees and, finding one unobstructed, attacks
// it. The attack state of the animator (ZombieAttack) raises "isAttacking" and holds `canAttack`
// open during the part of the swing that can hurt; each swing deals its damage once.
struct ZombieAttackBehaviour {
  // The targets being attacked.
  Ref<GambitFPSController> Player;
  Ref<DynamicBarricades> Barricade;
  Ref<ShooterAIStateManager> ShooterAI;
  // Reach of the attack search, in metres; a swing lands only on a target this close.
  float AttackDistance = 2.0f;
  // Full width of the attack cone, in degrees.
  float Angle = 0.0f;
  // Seconds between two attack searches.
  float SearchIterationTime = 0.25f;
  // Layers searched for targets (0 and 3), and the layers that stand between (1 and 3).
  LayerMask targetMask{9u};
  LayerMask obstacleMask{10u};
  // Seconds between swings, counted while no attack state plays.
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
  // What the last search found within reach.
  std::vector<Ref<Transform>> visibleTargets;

  // Called by the state manager when the zombie is created: keeps the references.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The attack-search routine, started on the state manager: a search every
  // `SearchIterationTime` seconds (read anew each time).
  Routine FindAttackTargetsWithDelay();
  // Starts attacking what it finds within reach. A zombie whose target has got out of reach,
  // out of its cone or behind cover goes back to chasing that target.
  void SearchAttackTargets();
  // The action of `Attacking`, every physics step: faces the target, stands, and swings with
  // `AttackDelay` between swings.
  void Attack();

 private:
  // The target of the attack: the barricade or the armed enemy before the player.
  Transform* CurrentTarget() const;
  // Whether the target is still within reach of a swing: its collider that the search found.
  bool WithinReach(const Transform& target) const;
  // The swing's damage to the target of the attack; false when it missed.
  bool DealDamage();

  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
  // The collider of the target the search last took.
  Ref<Collider> _targetCollider;
  // The colliders of the search under way; kept so a search allocates nothing.
  std::vector<Collider*> found_;
};

}  // namespace ghast
