#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "zombies/DrawGizmos.h"
#include "zombies/GhastZombieHealth.h"
#include "zombies/GhastZombieSFX.h"
#include "zombies/ZombieAttackBehaviour.h"
#include "zombies/ZombieChaseTargetBehaviour.h"
#include "zombies/ZombieEatingBehaviour.h"
#include "zombies/ZombieIdleBehaviour.h"
#include "zombies/ZombieLocomotionBehaviour.h"
#include "zombies/ZombieOffMeshBehaviour.h"
#include "zombies/ZombiePatrolBehaviour.h"
#include "zombies/ZombieSightBehaviour.h"
#include "zombies/ZombieStates.h"

namespace ghast {

class Animator;
class Collider;
class Rigidbody;
class SpawnHelper;

// The zombie's main component, on its root object: it owns the behaviour records, wires them
// when the zombie is created (and again whenever it is enabled), and every physics step runs
// the hit stun, chooses the zombie's state and runs that state's action. It also carries out
// the death.
//
// Two kinds of zombie: one released by a wave spawner (it carries a SpawnHelper) heads for the
// spawner's target whenever it has nothing better to do and ignores trigger contacts; one placed
// in the scene idles, patrols its path, hears awareness triggers, goes for food and hunts what
// its sight reports.
//
// The zombie's object is expected to carry its animator, navigation agent, audio source and a
// kinematic body with its capsule (through which its trigger contacts, the sensor's included,
// reach it); its ragdoll bodies (each with its own collider, made kinematic and switched off
// while the zombie lives) sit below it.
class GhastZombieStateManager : public Behaviour {
 public:
  ZombieStates currentZombieState = ZombieStates::Idle;
  ZombieLocomotionBehaviour Locomotion;
  ZombieIdleBehaviour idleBehaviour;
  ZombiePatrolBehaviour patrolBehaviour;
  ZombieSightBehaviour sightBehaviour;
  ZombieChaseTargetBehaviour chaseBehaviour;
  ZombieAttackBehaviour attackBehaviour;
  ZombieEatingBehaviour eatingBehaviour;
  ZombieOffMeshBehaviour offmeshBehaviour;
  DrawGizmos drawGizmos;
  GhastZombieHealth ZombieHealthStats;
  GhastZombieSFX ZombieSFX;
  // Fetched at creation.
  Ref<Animator> _animator;
  // Patrol delay clock, advanced by the idle and patrol actions.
  float _globalDelayTimer = 0.0f;
  // The ragdoll bodies below the zombie and every collider of the zombie and its children,
  // gathered at creation.
  std::vector<Ref<Rigidbody>> AllChildRBodies;
  std::vector<Ref<Collider>> AllColliders;
  // Which records the authoring tool's inspector shows unfolded; nothing else reads them.
  bool locomotionToggle = false;
  bool idleToggle = false;
  bool patrolToggle = false;
  bool sightToggle = false;
  bool chaseToggle = false;
  bool attackToggle = false;
  bool healthToggle = false;
  bool zSFXToggle = false;
  bool gizmoToggle = false;
  bool eatingToggle = false;
  bool offmeshToggle = false;

  // The state choice of the physics step. A zombie on an off-mesh link starts crossing it.
  void IdentifyStates();
  // The action of the current state, then the debug drawing of the path.
  void SetState();
  // The chased player (or the noise heard) got away: the zombie leaves the marker where `t` is
  // and walks there. Only while it chases the player or a noise, and only for those.
  void SetLastPlayerPositionVector(Transform* t);
  // The zombie reached a "Destination" (a waypoint, a marker): it stops, puts its marker away,
  // idles for the patrol delay and then heads for its next waypoint.
  void OnDestinationReached();
  // Starts the crossing of the link the agent stands on, unless one is under way.
  void TraverseOffMesh();
  // Released by a wave spawner (it carries a SpawnHelper).
  bool IsWaveZombie() const;
  // The death: score and kill, voice line, item drop, death animation, removal of the agent,
  // the colliders and the body, detachment from its wave and the fade-out. Only the first call
  // does anything.
  void Die();
  // The death as a ragdoll thrown by an explosion of `force` at `pos` reaching `radius`. Without
  // fading, only this component goes and the ragdoll stays in the scene.
  void PerformRagdollDeath(float force, const Vector3& pos, float radius);

  void OnCreate() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // The agent walks at the speed of the animation's root motion while patrolling and chasing.
  void OnRootMotion() override;
  // The head turns to the target while chasing and attacking.
  void OnInverseKinematics(int layerIndex) override;

 private:
  void WireRecords();
  // The shader swap of the fade, then the fade itself.
  void StartFade();
  // Where the zombie reaches pieces the level may lack (the player's voice lines, its item
  // dropper, the minimap); each skips what is not there.
  void PlayKillVoiceLine();
  void DropCarriedItems(float delay);
  void AttachMinimapIcon();

  // The wave spawner's mark on a released zombie, looked up at wiring.
  Ref<SpawnHelper> _spawnHelper;
};

}  // namespace ghast
