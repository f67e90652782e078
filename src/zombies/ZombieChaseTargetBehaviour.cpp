#include "zombies/ZombieChaseTargetBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieFood.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

namespace {
constexpr int kDestinationLayer = 11;

bool IsFree(const Transform& food) {
  const GhastZombieFood* source = food.GetComponent<GhastZombieFood>();
  return source && source->_availability == FoodAvailability::Available;
}
}  // namespace

void ZombieChaseTargetBehaviour::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                            Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
  _foodLayer = LayerMask::NameToLayer("Food");
  if (!mgr) return;
  // Made switched off, so the sphere joins the physics only when the marker is put down.
  SceneObject& marker = mgr->world().CreateObject("Last Known Position");
  marker.SetActive(false);
  marker.SetLayer(kDestinationLayer);
  marker.SetTag("Destination");
  marker.AddComponent<SphereCollider>()->isTrigger = true;
  lastPlayerPosition = &marker.transform();
}

float ZombieChaseTargetBehaviour::GetAngle(const Vector3& forward, const Vector3& direction,
                                           const Vector3& up) {
  return ZombieLocomotionBehaviour::SignedAngle(forward, direction, up);
}

void ZombieChaseTargetBehaviour::CanChaseThisTarget(Transform* target) {
  GhastZombieStateManager* manager = _stateManager.get();
  if (!manager || !target) return;
  const SceneObject& object = target->sceneObject();
  const std::string& tag = object.tag();
  if (tag == currentChasingTargetTag) return;
  const ZombieEatingBehaviour& eating = manager->eatingBehaviour;
  const bool food = tag == eating.FoodTag;
  const bool onFoodLayer = _foodLayer >= 0 && object.layer() == _foodLayer;
  // A wave zombie does not notice touching food (it ignores trigger contacts), so it would
  // stand at the food for good: it has the spawner's target to go for instead.
  const bool eats = !manager->IsWaveZombie();

  if (currentChasingTargetTag.empty()) {
    if (food) {
      if (eats && IsFree(*target) && eating.currentHunger < eating.Hunger) ChaseFood(*target);
    } else if (!onFoodLayer) {
      Take(*target);
    }
    return;
  }

  const ZombieSightBehaviour& sight = manager->sightBehaviour;
  if (sight.PriorityOf(currentChasingTargetTag) > sight.PriorityOf(tag)) {
    Log::Message("Can't chase : " + tag +
                 " because of low priority then : " + currentChasingTargetTag);
    return;
  }
  if (food) {
    if (!IsFree(*target) || eating.currentHunger >= eating.Hunger) {
      Log::Message("Food is Un Available");
      return;
    }
    if (eats) ChaseFood(*target);
  } else if (!onFoodLayer) {
    Log::Message("Started chasing : " + tag + " instead of : " + currentChasingTargetTag);
    Take(*target);
  }
}

void ZombieChaseTargetBehaviour::ChaseFood(Transform& food) {
  GhastZombieStateManager& manager = *_stateManager.get();
  Log::Message("Started chasing FOOD");
  targetPosition = &food;
  manager.currentZombieState = ZombieStates::Chasing;
  currentChasingTargetTag = food.sceneObject().tag();
  manager.eatingBehaviour.currentFoodSource = &food;
  if (GhastZombieFood* source = food.GetComponent<GhastZombieFood>())
    source->ToggleFoodAvailability(FoodAvailability::UnAvailable);
}

// A zombie leaving its meal, or the food it was walking to, for another target lets go of the
// food first: the end of a meal clears the target, so it must not undo the choice just made, and
// food left claimed would stay out of reach of every zombie.
void ZombieChaseTargetBehaviour::Take(Transform& target) {
  GhastZombieStateManager& manager = *_stateManager.get();
  ZombieEatingBehaviour& eating = manager.eatingBehaviour;
  if (eating.isEating || eating.currentFoodSource) eating.ExitEatBehaviour();
  targetPosition = &target;
  manager.currentZombieState = ZombieStates::Chasing;
  currentChasingTargetTag = target.sceneObject().tag();
}

void ZombieChaseTargetBehaviour::Chase() {
  GhastZombieStateManager* manager = _stateManager.get();
  NavMeshAgent* agent = _GhastAgent.get();
  if (!manager || !agent) return;
  const ZombieStates state = manager->currentZombieState;
  if (state == ZombieStates::Hit || state == ZombieStates::Attacking) return;
  Transform* target = targetPosition.get();
  if (!target) return;
  const Vector3 goal = target->position();
  // Asked again only when the target moved, so a standing target is not planned every step;
  // an agent that has no destination yet reads one at the origin, so it is asked then too.
  if (agent->destination() != goal || (!agent->hasPath() && !agent->pathPending()))
    agent->SetDestination(goal);
  ZombieEatingBehaviour& eating = manager->eatingBehaviour;
  if (target == lastPlayerPosition.get() && eating.currentFoodSource) eating.ExitEatBehaviour();
  agent->Resume();
  if (Animator* animator = _animator.get())
    manager->Locomotion.TurnOrWalk(*animator, manager->transform(), *agent,
                                   manager->offmeshBehaviour.isTraversing,
                                   manager->Locomotion.ChaseAngleThreshold, chaseAnimation,
                                   manager->world().time().fixedDeltaTime());
}

GHAST_REGISTER_RECORD(ZombieChaseTargetBehaviour) {
  type.Field("chaseAnimation", &ZombieChaseTargetBehaviour::chaseAnimation);
  type.Field("useHeadTrack", &ZombieChaseTargetBehaviour::useHeadTrack);
}

}  // namespace ghast
