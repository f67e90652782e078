#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "zombies/GhastZombieHealth.h"
#include "zombies/GhastZombieSFX.h"
#include "zombies/ZombieAttackBehaviour.h"
#include "zombies/ZombieChaseTargetBehaviour.h"
#include "zombies/ZombieEatingBehaviour.h"
#include "zombies/ZombieIdleBehaviour.h"
#include "zombies/ZombieLocomotionBehaviour.h"
#include "zombies/ZombieOffMeshBehaviour.h"
#include "zombies/ZombiePatrolBehaviour.h"
#include "zombies/ZombieStates.h"

namespace ghast {

class Animator;
class Collider;
class Rigidbody;

// The zombie's main component, on its root object: it owns the behaviour records, wires them
// when the zombie is created (and again whenever it is enabled), runs the hit stun and the
// action of the current state every physics step, and carries out the death.
//
// The zombie's object is expected to carry its animator, navigation agent and audio source;
// its ragdoll bodies (each with its own collider, made kinematic and switched off while the
// zombie lives) sit below it.
class GhastZombieStateManager : public Behaviour {
 public:
  ZombieStates currentZombieState = ZombieStates::Idle;
  ZombieLocomotionBehaviour Locomotion;
  ZombieIdleBehaviour idleBehaviour;
  ZombiePatrolBehaviour patrolBehaviour;
  ZombieChaseTargetBehaviour chaseBehaviour;
  ZombieAttackBehaviour attackBehaviour;
  ZombieEatingBehaviour eatingBehaviour;
  ZombieOffMeshBehaviour offmeshBehaviour;
  GhastZombieHealth ZombieHealthStats;
  GhastZombieSFX ZombieSFX;
  // Fetched at creation.
  Ref<Animator> _animator;
  // Patrol delay clock, advanced by the idle action.
  float _globalDelayTimer = 0.0f;
  // The ragdoll bodies below the zombie and every collider of the zombie and its children,
  // gathered at creation.
  std::vector<Ref<Rigidbody>> AllChildRBodies;
  std::vector<Ref<Collider>> AllColliders;

  // The death: score and kill, voice line, item drop, death animation, removal of the agent,
  // the colliders and the body, detachment from its wave and the fade-out. Only the first call
  // does anything.
  void Die();
  // The death as a ragdoll thrown by an explosion of `force` at `pos` reaching `radius`. Without
  // fading, only this component goes and the ragdoll stays in the scene.
  void PerformRagdollDeath(float force, const Vector3& pos, float radius);
  // The action of the current state.
  void SetState();

  void OnCreate() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void WireRecords();
  // The shader swap of the fade, then the fade itself.
  void StartFade();
  // Where the zombie reaches pieces the level may lack (the player's voice lines, its item
  // dropper, the minimap); each skips what is not there.
  void PlayKillVoiceLine();
  void DropCarriedItems(float delay);
  void AttachMinimapIcon();
};

}  // namespace ghast
