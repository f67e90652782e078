/*
 * Finds something to hit near the zombie and swings at it. SearchAttackTargets, repeated by
 * FindAttackTargetsWithDelay, picks targets by reach, view cone and cover, and moves the manager
 * between attacking, chasing and patrolling. Attack works in fixed time steps on what the search
 * stored: it faces the target, triggers the animation after AttackDelay and lets DealDamage land
 * once per swing while canAttack is open. Initialize has to run first; without a manager the
 * search and the attack return at once.
 */
#include "zombies/ZombieAttackBehaviour.h"

#include <cmath>

#include "kit/fps/DynamicBarricades.h"
#include "kit/fps/ShooterAIStateManager.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "player/GambitFPSController.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/LineOfSight.h"

namespace ghast {

void ZombieAttackBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                       Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
}

// Waits before searching, so the first search comes one interval after the start. The loop has no
// end of its own; on a dead zombie the search returns early.
Routine ZombieAttackBehaviour::FindAttackTargetsWithDelay() {
  for (;;) {
    co_await Wait(SearchIterationTime);
    SearchAttackTargets();
  }
}

Transform* ZombieAttackBehaviour::CurrentTarget() const {
  const DynamicBarricades* barricade = Barricade.get();
  const ShooterAIStateManager* enemy = ShooterAI.get();
  // A barricade goes before an armed enemy, and both before the player, whose reference stays set
  // while the zombie deals with them. DealDamage tests in the same order; if the two differed,
  // reach would be checked on one target and damage dealt to another.
  if (const GambitFPSController* player = Player.get(); player && !barricade && !enemy)
    return &player->transform();
  if (barricade) return &barricade->transform();
  if (enemy) return &enemy->transform();
  return nullptr;
}

void ZombieAttackBehaviour::SearchAttackTargets() {
  GhastZombieStateManager* manager = _stateManager.get();
  if (!manager || manager->currentZombieState == ZombieStates::Die) return;
  ZombieChaseTargetBehaviour& chase = manager->chaseBehaviour;
  // What the zombie is fighting, if it is; an armed enemy already down counts as nothing.
  const bool wasAttacking =
      manager->currentZombieState == ZombieStates::Attacking && !isAttackingBarricades;
  // Taken before the scan, which may overwrite the references CurrentTarget reads. Barricade
  // fights leave it null, so losing a barricade from view starts no chase.
  Transform* fighting = nullptr;
  if (wasAttacking) {
    const ShooterAIStateManager* enemy = ShooterAI.get();
    if (!enemy || enemy->Health.Health >= 1) fighting = CurrentTarget();
  }
  bool tookTarget = false;

  visibleTargets.clear();
  const Transform& self = manager->transform();
  const Vector3 origin = self.position();
  const Vector3 forward = self.forward();
  Physics::OverlapSphereNonAlloc(origin, AttackDistance, found_, targetMask);
  for (Collider* collider : found_) {
    if (!collider->IsAlive()) continue;
    SceneObject& object = collider->sceneObject();
    if (!object.CompareTag("Player") && !object.CompareTag("Barricades") &&
        !object.CompareTag("ShooterAI"))
      continue;
    Transform& target = collider->transform();
    const SeenFrom seen = Look(origin, forward, target.position(), Angle);
    if (!seen.inCone) continue;
    if (LineOfSightBlocked(origin, seen.direction, seen.distance, obstacleMask)) {
      // Behind cover. A zombie that is not attacking has nothing to give up; one that is goes
      // back to chasing its target below, unless something else is within reach.
      continue;
    }
    visibleTargets.emplace_back(&target);
    // An object with the tag but without the piece the zombie attacks is nothing to hit.
    if (GambitFPSController* player = object.GetComponent<GambitFPSController>()) {
      Player = player;
    } else if (ShooterAIStateManager* enemy = object.GetComponent<ShooterAIStateManager>()) {
      if (enemy->Health.Health < 1) continue;
      ShooterAI = enemy;
    } else if (DynamicBarricades* barricade = object.GetComponent<DynamicBarricades>()) {
      chase.currentChasingTargetTag.clear();
      chase.targetPosition = nullptr;
      // Nothing is left to break: the held barricade and the zombie drop their links and the
      // zombie patrols. The continue keeps the lines after the branches from setting it back to
      // Attacking.
      if (barricade->allDequed) {
        manager->currentZombieState = ZombieStates::Patrolling;
        if (DynamicBarricades* held = Barricade.get()) held->Zombie = nullptr;
        isAttackingBarricades = false;
        Barricade = nullptr;
        continue;
      }
      Barricade = barricade;
      isAttackingBarricades = true;
      barricade->Zombie = manager;
    } else {
      continue;
    }
    manager->currentZombieState = ZombieStates::Attacking;
    chase.currentChasingTargetTag.clear();
    chase.targetPosition = nullptr;
    // The loop does not stop at the first hit, so with several targets the last one's collider is
    // kept here, and it need not belong to CurrentTarget.
    _targetCollider = collider;
    tookTarget = true;
  }
  found_.clear();

  // The target got away (out of reach or out of the cone, or behind cover): the zombie chases
  // it again, and sight and hearing take over from there. One that is gone (an armed enemy
  // down) leaves the zombie to its rounds, as a broken barricade does.
  if (wasAttacking && !tookTarget) {
    if (fighting) {
      manager->currentZombieState = ZombieStates::Chasing;
      chase.targetPosition = fighting;
      chase.currentChasingTargetTag = fighting->sceneObject().tag();
    } else {
      manager->currentZombieState = ZombieStates::Patrolling;
    }
  }
}

bool ZombieAttackBehaviour::WithinReach(const Transform& target) const {
  const GhastZombieStateManager* manager = _stateManager.get();
  if (!manager) return false;
  const Vector3 origin = manager->transform().position();
  const Collider* collider = _targetCollider.get();
  // Measures to the collider's surface when the stored collider is this target's, else to its
  // position. With AttackDistance 2, a wide target whose centre is 2.5 away but whose surface is
  // 1.8 away counts as in reach.
  const Vector3 nearest = collider && &collider->transform() == &target
                              ? collider->ClosestPoint(origin)
                              : target.position();
  return glm::distance(nearest, origin) <= AttackDistance;
}

void ZombieAttackBehaviour::Attack() {
  GhastZombieStateManager* manager = _stateManager.get();
  NavMeshAgent* agent = _GhastAgent.get();
  if (!manager || !agent) return;
  const float dt = manager->world().time().fixedDeltaTime();
  if (const Transform* target = CurrentTarget()) manager->transform().LookAt(target->position());
  agent->Stop();
  float& walk = manager->Locomotion.walkAnimation;
  // Eases the walk value out rather than cutting it: with a step of 0.02 s a tenth goes each time,
  // from 1 to 0.9 to 0.81.
  walk = std::lerp(walk, 0.0f, Clamp01(dt * 5.0f));
  Animator* animator = _animator.get();
  if (animator) animator->SetFloat("Vertical", walk);

  isAttacking = animator && animator->GetBool("isAttacking");
  if (!isAttacking) {
    // Time spent in the attack state is not added to _timer, so AttackDelay measures the pause
    // between swings, not the time from start to start.
    if (_timer >= AttackDelay) {
      if (animator) {
        animator->SetBool("AttackMirror", manager->world().random().Value() < 0.5f);
        animator->SetTrigger("Attack");
      }
      _timer = 0.0f;
      hasAttacked = false;
    } else {
      // Keeps the window shut between swings; ZombieAttack writes the flag only during its state's
      // updates.
      canAttack = false;
      _timer += dt;
    }
  }
  if (!canAttack || hasAttacked) return;
  const auto& clips = manager->ZombieSFX._attackSFX;
  if (DealDamage() && !clips.empty()) {
    const int pick = manager->world().random().Range(0, static_cast<int>(clips.size()));
    manager->ZombieSFX.PlaySFX(clips[static_cast<std::size_t>(pick)]);
  }
  // Set on a miss too: the swing is spent, and a target stepping back into reach in the same
  // window is not hit.
  hasAttacked = true;
}

// The swing reaches only what is still within reach of it: a target that got away meanwhile is
// missed, silently (the next search sends the zombie after it).
bool ZombieAttackBehaviour::DealDamage() {
  GhastZombieStateManager& manager = *_stateManager.get();
  Transform* target = CurrentTarget();
  if (!target || !WithinReach(*target)) return false;
  Random& random = manager.world().random();
  DynamicBarricades* barricade = Barricade.get();
  ShooterAIStateManager* enemy = ShooterAI.get();
  if (GambitFPSController* player = Player.get(); player && !barricade && !enemy) {
    if (player->Health.currentHealth >= 1)
      player->Health.OnDamage(random.Range(minDamage, maxDamage));
    else
      player->TakeDamageEffect();
  } else if (barricade) {
    if (!barricade->allDequed) barricade->OnDamage();
  } else if (enemy) {
    if (enemy->Health.Health < 1) {
      // Drops the fallen enemy, so from the next step CurrentTarget offers the player if one was
      // found, else nothing. The true result still lets the swing sound play.
      ShooterAI = nullptr;
      return true;
    }
    if (!enemy->AttackBehaviour.Zombie) enemy->AttackBehaviour.Zombie = &manager;
    enemy->Health.onDamage(random.Range(minDamage, maxDamage));
  }
  return true;
}

GHAST_REGISTER_RECORD(ZombieAttackBehaviour) {
  type.Field("AttackDistance", &ZombieAttackBehaviour::AttackDistance);
  type.Field("Angle", &ZombieAttackBehaviour::Angle);
  type.Field("SearchIterationTime", &ZombieAttackBehaviour::SearchIterationTime);
  type.Field("targetMask", &ZombieAttackBehaviour::targetMask);
  type.Field("obstacleMask", &ZombieAttackBehaviour::obstacleMask);
  type.Field("AttackDelay", &ZombieAttackBehaviour::AttackDelay);
  type.Field("maxDamage", &ZombieAttackBehaviour::maxDamage);
  type.Field("minDamage", &ZombieAttackBehaviour::minDamage);
}

}  // namespace ghast
