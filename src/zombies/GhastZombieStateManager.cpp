/*
 * Drives one zombie as a state machine stepped by physics. Wiring hands the agent and animator to
 * the behaviour records and starts their routines; after that each FixedUpdate handles hits, picks
 * a state in IdentifyStates and runs its action in SetState, while trigger contacts change the
 * state or the chase target in between. These paths meet in currentZombieState,
 * chaseBehaviour.targetPosition and _globalDelayTimer. Die ends the cycle: once it has set its
 * state, neither the physics step nor a trigger entry does anything more.
 */
#include "zombies/GhastZombieStateManager.h"

#include <algorithm>
#include <limits>

#include "core/ZombieCount.h"
#include "kit/fps/DynamicBarricades.h"
#include "kit/fps/gc_Minimap.h"
#include "outcome/ScoreManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"
#include "platform/render/Renderer.h"
#include "platform/routines/RoutineHandle.h"
#include "zombies/SpawnHelper.h"

namespace ghast {

namespace {

// A linear search by reference: wiring the zombie again leaves a list of 11 bodies at 11, in the
// same order.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}

}  // namespace

void GhastZombieStateManager::OnCreate() {
  WireRecords();
}

void GhastZombieStateManager::OnEnable() {
  WireRecords();
}

// Runs at creation and again at every enabling (the engine enables an object right after
// creating it, so a zombie that starts active is wired twice): each wiring starts its own
// routines and makes its own sensor trigger and marker; `lastPlayerPosition` keeps the newest.
// A deactivated zombie's routines stop, and its next activation wires it once more. The body
// and collider lists are gathered without repeats: a ragdoll body listed twice would be thrown
// twice as hard.
void GhastZombieStateManager::WireRecords() {
  SceneObject& self = sceneObject();
  self.SetTag("GhastZombie");
  // Without an agent IdentifyStates leaves the state alone, and OnRootMotion does nothing when
  // either of the two is missing.
  NavMeshAgent* agent = self.GetComponent<NavMeshAgent>();
  Animator* animator = self.GetComponent<Animator>();
  Locomotion.GhastAgent = agent;
  _animator = animator;
  if (animator) animator->SetBool("LocomotionMirror", Locomotion.mirrorLocomotion);
  idleBehaviour.Initialize(this, agent, animator);
  patrolBehaviour.Initialize(this, agent, animator);
  chaseBehaviour.Initialize(this, agent, animator);
  attackBehaviour.Initialize(this, agent, animator);
  eatingBehaviour.Initialize(this, agent, animator);
  offmeshBehaviour.Initialize(this, agent, animator);
  StartRoutine(sightBehaviour.FindTargetsWithDelay());
  sightBehaviour.Initialize(this);
  sightBehaviour.CreateSensorTrigger();
  StartRoutine(attackBehaviour.FindAttackTargetsWithDelay());
  ZombieHealthStats.Initialize(this, agent, animator);
  ZombieSFX.Initialize(&transform());
  StartRoutine(eatingBehaviour.DepleteHunger());
  // Looked up again at each wiring. The stored reference then decides in IdentifyStates,
  // OnTriggerEnter and SetLastPlayerPositionVector whether this is a wave zombie.
  SpawnHelper* helper = self.GetComponent<SpawnHelper>();
  _spawnHelper = helper;
  if (helper) {
    chaseBehaviour.targetPosition = helper->Target;
    AttachMinimapIcon();
  }
  for (Rigidbody* body : self.GetComponentsInChildren<Rigidbody>()) {
    // The search takes in the zombie's own object, whose collider must stay on for trigger
    // contacts, so only the bodies below it are treated as ragdoll parts.
    if (&body->sceneObject() == &self) continue;
    AddOnce(AllChildRBodies, body);
    // Done even for a body that is already listed, so another wiring makes the ragdoll passive
    // again.
    body->isKinematic = true;
    if (Collider* collider = body->GetComponent<Collider>()) collider->SetEnabled(false);
  }
  // Holds the root's colliders and the ragdoll's alike: Die switches them all off, and
  // PerformRagdollDeath then turns the ragdoll's back on.
  for (Collider* collider : self.GetComponentsInChildren<Collider>()) AddOnce(AllColliders, collider);
}

void GhastZombieStateManager::FixedUpdate() {
  if (currentZombieState == ZombieStates::Die) return;
  ZombieHealthStats.ZombieGotHit();
  // Read after ZombieGotHit, so a stun that begins there takes effect in the same step: no state
  // is chosen and no action runs.
  if (ZombieHealthStats.DisableMotion || ZombieHealthStats.cooldown) return;
  IdentifyStates();
  SetState();
}

// Goes through the cases in order of precedence and returns at the first that settles the state.
// Attacking and Eating are left as they are, so something other than this method has to end them;
// Hit is not held that way and can give way to the choices at the bottom.
void GhastZombieStateManager::IdentifyStates() {
  NavMeshAgent* agent = Locomotion.GhastAgent.get();
  if (!agent || attackBehaviour.isAttackingBarricades) return;
  if (currentZombieState == ZombieStates::Attacking || currentZombieState == ZombieStates::Eating)
    return;
  if (agent->isOnOffMeshLink()) {
    TraverseOffMesh();
    return;
  }
  // During a crossing any state but Patrolling is kept; outside one Chasing is, so a hunt lasts
  // until something else ends it.
  if (offmeshBehaviour.isTraversing) {
    if (currentZombieState != ZombieStates::Patrolling) return;
  } else if (currentZombieState == ZombieStates::Chasing) {
    return;
  }
  // A wave zombie that comes here from Idle or Hit turns back to the spawner's target. While the
  // attack record holds a Barricade this is skipped and the delay timer below decides instead.
  if (const SpawnHelper* helper = _spawnHelper.get(); helper && !attackBehaviour.Barricade) {
    chaseBehaviour.targetPosition = helper->Target;
    currentZombieState = ZombieStates::Chasing;
    return;
  }
  // With a PatrolDelay of 5, a timer at 4.98 gives Idle and one at 5.02 gives Patrolling; at
  // exactly 5 neither test holds and the state stays.
  if (_globalDelayTimer < patrolBehaviour.PatrolDelay)
    currentZombieState = ZombieStates::Idle;
  else if (_globalDelayTimer > patrolBehaviour.PatrolDelay)
    currentZombieState = ZombieStates::Patrolling;
}

void GhastZombieStateManager::SetState() {
  switch (currentZombieState) {
    case ZombieStates::Idle:
      idleBehaviour.Idle();
      break;
    case ZombieStates::Patrolling:
      patrolBehaviour.Patrol();
      break;
    case ZombieStates::Chasing:
      chaseBehaviour.Chase();
      break;
    case ZombieStates::Attacking:
      attackBehaviour.Attack();
      break;
    case ZombieStates::Eating:
      eatingBehaviour.Eat();
      break;
    // Named without an action, and with no default label, so a compiler can warn when a new state
    // is not handled here.
    case ZombieStates::Hit:
    case ZombieStates::Die:
      break;
  }
  drawGizmos.DrawAIGizmos(Locomotion.GhastAgent.get());
}

void GhastZombieStateManager::OnRootMotion() {
  if (currentZombieState != ZombieStates::Patrolling && currentZombieState != ZombieStates::Chasing)
    return;
  NavMeshAgent* agent = Locomotion.GhastAgent.get();
  Animator* animator = _animator.get();
  if (!agent || !animator) return;
  // The near-zero speed keeps the agent from walking off along its path while the turn plays.
  if (animator->GetBool("ZombieIsTurning")) {
    agent->speed = 0.1f;
  } else {
    // The agent steers and the animation sets the pace: only the length of the root velocity
    // counts, so (0.6, 0, 0.8) gives a speed of 1. Without this match the feet would slide over
    // the ground.
    animator->applyRootMotion = true;
    agent->speed = glm::length(animator->velocity());
  }
}

void GhastZombieStateManager::OnInverseKinematics(int /*layerIndex*/) {
  if (currentZombieState != ZombieStates::Attacking && currentZombieState != ZombieStates::Chasing)
    return;
  const Transform* target = chaseBehaviour.targetPosition.get();
  Animator* animator = _animator.get();
  if (!target || !animator || !chaseBehaviour.useHeadTrack) return;
  // A position lies at the feet, so the look point is raised by axes::kUp; otherwise the head
  // would bend towards the ground.
  animator->SetLookAtPosition(target->position() + axes::kUp);
  animator->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.5f);
}

void GhastZombieStateManager::OnTriggerEnter(Collider& other) {
  // A contact during a barricade attack is dropped, since the branches below could change the
  // state or the target in the middle of it.
  if (currentZombieState == ZombieStates::Die || attackBehaviour.isAttackingBarricades ||
      _spawnHelper)
    return;
  SceneObject& object = other.sceneObject();
  if (object.CompareTag("AwarenessTrigger")) {
    // A noise is considered only while the zombie is not already after the player or an earlier
    // noise, so it cannot divert a hunt in progress.
    const std::string& chasing = chaseBehaviour.currentChasingTargetTag;
    if (chasing != "Player" && chasing != "AwarenessTrigger")
      chaseBehaviour.CanChaseThisTarget(&other.transform());
  }
  // Destinations touched on the way to food are ignored; otherwise the zombie would stop and idle
  // before reaching it.
  if (object.CompareTag("Destination") && !eatingBehaviour.currentFoodSource)
    OnDestinationReached();
  // Tested last on the same contact, so arriving at the food overrides a state set by the checks
  // above.
  if (&other.transform() == eatingBehaviour.currentFoodSource.get())
    currentZombieState = ZombieStates::Eating;
}

void GhastZombieStateManager::OnTriggerExit(Collider& other) {
  // Passes on whatever leaves; the filtering by tag and by what is being chased happens in the
  // called method.
  SetLastPlayerPositionVector(&other.transform());
}

void GhastZombieStateManager::SetLastPlayerPositionVector(Transform* t) {
  Transform* marker = chaseBehaviour.lastPlayerPosition.get();
  // A wave zombie has the spawner's target to go back to; a marker would strand it, since it
  // does not notice reaching one.
  if (!marker || !t || _spawnHelper) return;
  const SceneObject& lost = t->sceneObject();
  if (!lost.CompareTag("Player") && !lost.CompareTag("AwarenessTrigger")) return;
  const std::string& chasing = chaseBehaviour.currentChasingTargetTag;
  if (chasing != "Player" && chasing != "AwarenessTrigger") return;
  // With the tag empty, a second lost contact stops at the check above, and the next awareness
  // trigger is again offered to CanChaseThisTarget.
  chaseBehaviour.currentChasingTargetTag.clear();
  marker->SetPosition(t->position());
  // The state is not touched, so a zombie that is chasing goes on chasing, now towards the marker.
  chaseBehaviour.targetPosition = marker;
  // Switched on only after the move, so the marker does not come alive at the place where it was
  // last left.
  marker->sceneObject().SetActive(true);
}

void GhastZombieStateManager::OnDestinationReached() {
  Log::Message("Destination Reached");
  if (NavMeshAgent* agent = Locomotion.GhastAgent.get()) agent->Stop();
  // Restarts the patrol delay: IdentifyStates picks Idle until the timer has climbed past
  // PatrolDelay again.
  _globalDelayTimer = 0.0f;
  if (Transform* marker = chaseBehaviour.lastPlayerPosition.get())
    marker->sceneObject().SetActive(false);
  patrolBehaviour.resetPath = true;
  // This also ends a chase that led to a marker, because IdentifyStates never leaves Chasing by
  // itself.
  currentZombieState = ZombieStates::Idle;
}

bool GhastZombieStateManager::IsWaveZombie() const {
  // Answers from the last wiring, so a SpawnHelper added later counts only once the zombie is
  // enabled again.
  return static_cast<bool>(_spawnHelper);
}

void GhastZombieStateManager::TraverseOffMesh() {
  // IdentifyStates calls this at each step that finds the agent on a link, so without the flag
  // every such step would start another crossing.
  if (!offmeshBehaviour.hasTraversed) StartRoutine(offmeshBehaviour.TraverseOffmesh());
}

void GhastZombieStateManager::Die() {
  if (currentZombieState == ZombieStates::Die) return;
  Random& random = world().random();
  if (ScoreManager* score = ScoreManager::Instance.get()) {
    // 100 health with a random factor of 150 scores 15000. The product is taken in long long and
    // clamped to the int range, so a huge Health gives the highest score instead of overflowing.
    const long long points =
        static_cast<long long>(ZombieHealthStats.Health) * random.Range(100, 205);
    score->AddScore(static_cast<int>(std::clamp<long long>(points, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max())));
  }
  if (ZombieCount* kills = ZombieCount::Instance.get()) kills->AddZombieCount(1);
  // Set before the clean-up, so a call to Die that comes back through one of the steps below
  // returns at once.
  currentZombieState = ZombieStates::Die;
  PlayKillVoiceLine();
  DropCarriedItems(ZombieHealthStats.fadeDelay);
  if (Animator* animator = _animator.get()) {
    // A hit of the same frame must not pull the falling body back into a hit reaction.
    animator->ResetTrigger("HitReaction");
    animator->SetBool("DeathMirror", random.Value() < 0.5f);
    animator->SetTrigger("Death");
    animator->SetInteger("DeathID", ZombieHealthStats.DeathID);
  }
  // A zombie halfway over a link keeps the agent that carries it across.
  if (!offmeshBehaviour.isTraversing)
    if (NavMeshAgent* agent = Locomotion.GhastAgent.get()) world().Destroy(agent);
  for (const Ref<Collider>& ref : AllColliders)
    if (Collider* collider = ref.get()) collider->SetEnabled(false);
  // A joint acts on the body of its own object, so the root body stays when there is a
  // ConfigurableJoint.
  if (!GetComponent<ConfigurableJoint>())
    if (Rigidbody* body = GetComponent<Rigidbody>()) world().Destroy(body);
  if (Transform* marker = chaseBehaviour.lastPlayerPosition.get())
    world().Destroy(&marker->sceneObject());
  // Looked up afresh instead of through _spawnHelper, so a helper attached since the last wiring
  // is detached too.
  if (SpawnHelper* helper = GetComponent<SpawnHelper>()) helper->DetachFromWave();
  if (ZombieHealthStats.fadeZombieMesh) StartFade();
}

void GhastZombieStateManager::PerformRagdollDeath(float force, const Vector3& pos, float radius) {
  if (currentZombieState == ZombieStates::Die) return;
  const bool fade = ZombieHealthStats.fadeZombieMesh;
  // Cleared for the call to Die, which would otherwise start the fade before the bodies are
  // thrown, with a second fade following below. The saved value is put back afterwards.
  ZombieHealthStats.fadeZombieMesh = false;
  if (Animator* animator = _animator.get()) animator->SetEnabled(false);
  Die();
  // Has to follow Die, which has just switched these colliders off along with the rest.
  for (const Ref<Rigidbody>& ref : AllChildRBodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    // A kinematic body ignores forces, so this must be cleared before the explosion is applied.
    body->isKinematic = false;
    body->AddExplosionForce(force, pos, radius);
    if (Collider* collider = body->GetComponent<Collider>()) collider->SetEnabled(true);
    body->sceneObject().SetTag("GhastZombie");
  }
  ZombieHealthStats.fadeZombieMesh = fade;
  // The fade routine is started on this component, so the component is destroyed only when there
  // is no fade to run.
  if (fade)
    StartFade();
  else
    world().Destroy(this);
}

void GhastZombieStateManager::StartFade() {
  // Without a fader material the shader swap is skipped, but the fade routine still starts.
  if (const Material* fader = ZombieHealthStats.faderMaterial.get())
    for (const Ref<Renderer>& ref : ZombieHealthStats.allRenderers)
      if (Renderer* renderer = ref.get())
        if (Material* material = renderer->material()) material->SetShader(fader->shader());
  StartRoutine(ZombieHealthStats.FadeOnDeath());
}

// The player's voice lines belong to the shooter kit (gc_PlayerDialoguesManager): with its
// manager live in the level, this is where it is asked for a kill line, PlayDialogueClip(Kills).
void GhastZombieStateManager::PlayKillVoiceLine() {}

// A zombie carrying an item dropper (DropItems) has it scatter its items here, Drop(delay), the
// delay being the fade delay so the items pop up as the body goes.
void GhastZombieStateManager::DropCarriedItems(float /*delay*/) {}

// The minimap marks the zombies of the scene when it starts; one released by a wave spawner
// comes later and asks for its marker itself.
void GhastZombieStateManager::AttachMinimapIcon() {
  if (gc_Minimap* minimap = gc_Minimap::Instance.get())
    minimap->AttachMinimapIconManually(&transform());
}

// Each name is tied to its number by hand, so a state added to ZombieStates is unknown to
// reflection until it is listed here.
GHAST_REGISTER_ENUM(ZombieStates, {{"Idle", 0},
                                   {"Patrolling", 1},
                                   {"Chasing", 2},
                                   {"Hit", 3},
                                   {"Attacking", 4},
                                   {"Eating", 5},
                                   {"Die", 6}});

// What wiring and play fill in, such as the animator, the delay timer and the body lists, is left
// unregistered. The quoted names are separate from the members, so renaming a member does not
// change its registered name.
GHAST_REGISTER_COMPONENT(GhastZombieStateManager) {
  type.Field("currentZombieState", &GhastZombieStateManager::currentZombieState);
  type.Field("Locomotion", &GhastZombieStateManager::Locomotion);
  type.Field("idleBehaviour", &GhastZombieStateManager::idleBehaviour);
  type.Field("patrolBehaviour", &GhastZombieStateManager::patrolBehaviour);
  type.Field("sightBehaviour", &GhastZombieStateManager::sightBehaviour);
  type.Field("chaseBehaviour", &GhastZombieStateManager::chaseBehaviour);
  type.Field("attackBehaviour", &GhastZombieStateManager::attackBehaviour);
  type.Field("eatingBehaviour", &GhastZombieStateManager::eatingBehaviour);
  type.Field("offmeshBehaviour", &GhastZombieStateManager::offmeshBehaviour);
  type.Field("drawGizmos", &GhastZombieStateManager::drawGizmos);
  type.Field("ZombieHealthStats", &GhastZombieStateManager::ZombieHealthStats);
  type.Field("ZombieSFX", &GhastZombieStateManager::ZombieSFX);
  type.Field("locomotionToggle", &GhastZombieStateManager::locomotionToggle);
  type.Field("idleToggle", &GhastZombieStateManager::idleToggle);
  type.Field("patrolToggle", &GhastZombieStateManager::patrolToggle);
  type.Field("sightToggle", &GhastZombieStateManager::sightToggle);
  type.Field("chaseToggle", &GhastZombieStateManager::chaseToggle);
  type.Field("attackToggle", &GhastZombieStateManager::attackToggle);
  type.Field("healthToggle", &GhastZombieStateManager::healthToggle);
  type.Field("zSFXToggle", &GhastZombieStateManager::zSFXToggle);
  type.Field("gizmoToggle", &GhastZombieStateManager::gizmoToggle);
  type.Field("eatingToggle", &GhastZombieStateManager::eatingToggle);
  type.Field("offmeshToggle", &GhastZombieStateManager::offmeshToggle);
  type.Method("Die", &GhastZombieStateManager::Die);
}

}  // namespace ghast
