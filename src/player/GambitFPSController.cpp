/*
 * Runs the player: Update reads the inputs and derives a movement state from the capsule's
 * grounding and speed, and LateUpdate then moves the capsule, so the state describes motion
 * already made. The footstep loop runs beside them and picks its sounds and pace from what they
 * leave behind. Healing, hit effects and death are separate entry points that pass the current
 * health on to the display. Start must come first, since it finds the components and creates the
 * sound source that the rest relies on.
 */
#include "player/GambitFPSController.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "kit/fps/WeaponHandler.h"
#include "kit/fps/WeaponProceduralGambit.h"
#include "kit/fps/WeaponShooter.h"
#include "kit/fps/gc_StateManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "player/gc_PlayerHealthManager.h"

namespace ghast {
namespace {

// Covers the object and its whole subtree, so no part of a weapon made of several objects keeps
// its old layer.
void SetLayerRecursively(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (Transform* child : object.transform().children())
    SetLayerRecursively(child->sceneObject(), layer);
}

}  // namespace

// The powerups manager answers these once it exists; until then no powerup can be running.
bool GambitFPSController::InvincibilityActive() {
  return false;
}
// Move adds this to the chosen speed, so zero leaves walking, running and crouching at their set
// values.
float GambitFPSController::SpeedBoost() {
  return 0.0f;
}

// The weapon handler's current weapon; nothing without a weapon handler.
SceneObject* GambitFPSController::WeaponInHand() const {
  const WeaponHandler* weapons = sceneObject().GetComponentInChildren<WeaponHandler>();
  return weapons ? weapons->CurrentWeapon() : nullptr;
}

// The source belongs to `object`. Without an AudioManager it is still created and returned, just
// with no mixer group assigned.
AudioSource* GambitFPSController::CreatePlayerSource(SceneObject& object) {
  AudioSource* source = object.AddComponent<AudioSource>();
  source->playOnAwake = false;
  if (const AudioManager* audio = AudioManager::Instance.get())
    source->outputAudioMixerGroup = audio->playerMixer;
  return source;
}

// Components that look up Instance in their own Start, such as ButtonInput, rely on it being set
// this early.
void GambitFPSController::OnCreate() {
  Instance = this;
}

void GambitFPSController::OnDestroy() {
  // The test keeps an old controller from clearing the reference after a newer one has taken it
  // over.
  if (Instance.get() == this) Instance.Reset();
}

void GambitFPSController::Start() {
  if (GameManager* game = GameManager::Instance()) game->StartGame();
  // References that are already set are kept; the lookups fill just the empty ones.
  if (!charController) charController = sceneObject().GetComponent<CharacterController>();
  if (!_camera) _camera = Camera::main(world());
  if (!camController) camController = sceneObject().GetComponentInChildren<CameraController>();
  Locomotion.CurrentPlayerState = PlayerStates::Idle;
  Locomotion.footStepSource = CreatePlayerSource(sceneObject());
  StartRoutine(Footsteps());
  fallTimer = 0.0f;
  if (gc_StateManager* states = gc_StateManager::Instance.get())
    states->radiusWhileRunning = Locomotion.HearRange;
  Inputs.camController = camController;
  Health.Initialize(*this);
  // Comes after Health.Initialize because the display takes its starting values from that record.
  if (gc_PlayerHealthManager* hud = gc_PlayerHealthManager::Instance.get())
    hud->Initialize(Health.Health, Health.currentHealth);
}

void GambitFPSController::Update() {
  Inputs.HandleInputs();
  const CharacterController* capsule = charController.get();
  const bool grounded = capsule && capsule->isGrounded();
  PlayerStates& state = Locomotion.CurrentPlayerState;
  // Counts all time off the ground, the rise of a jump included: 50 frames of 0.02 seconds make 1
  // second. The landing branch reads the sum and then clears it.
  if (!grounded) fallTimer += world().time().deltaTime();

  // True just for the frame in which ground contact returns. The fall damage must be worked out
  // before the timer is cleared. Landing lasts until the next Update, which chooses by speed
  // again.
  if (!wasGrounded && grounded) {
    Health.CalculateFallDamage(fallTimer);
    PlayRandomClip(Locomotion.LandSound);
    moveDir.y = 0.0f;
    Jumping = false;
    state = PlayerStates::Landing;
    fallTimer = 0.0f;
  } else {
    // The order of the tests decides: being airborne outranks speed, and standing still outranks
    // crouching, so a crouched player who does not move counts as Idle. With run and crouch both
    // held, a moving player is Crouching. A missing capsule counts as airborne.
    const float speed = capsule ? glm::length(capsule->velocity()) : 0.0f;
    const bool crouching = Inputs.crouchInput;
    if (!grounded)
      state = PlayerStates::Jumping;
    else if (speed < 0.01f)
      state = PlayerStates::Idle;
    else if (Walking && !crouching)
      state = PlayerStates::Walking;
    else if (speed > 0.01f && !Walking && !crouching)
      state = PlayerStates::Running;
    else if (crouching)
      state = PlayerStates::Crouching;
  }

  // Must follow the landing test, which compares this frame's grounding with the previous one.
  wasGrounded = grounded;
  if (gc_StateManager* states = gc_StateManager::Instance.get()) states->currentPlayerState = state;
}

void GambitFPSController::LateUpdate() {
  // Also holds back gravity and the crouch height, since both are applied below.
  if (lockMovement) return;
  Move();
  if (CharacterController* capsule = charController.get())
    capsule->height = Inputs.crouchInput ? Locomotion.crouchHeight : Locomotion.normalHeight;
}

void GambitFPSController::Move() {
  // Crouch overrides run: with both held, Walking is false but the speed is crouchSpeed. The boost
  // is added last and so applies to all three.
  Walking = !Inputs.runInput;
  float speed = Walking ? Locomotion.walkSpeed : Locomotion.runSpeed;
  if (Inputs.crouchInput) speed = Locomotion.crouchSpeed;
  speed += SpeedBoost();

  // Along the camera's own axes: looking up or down shortens the step over the ground.
  const Camera* view = _camera.get();
  const Transform& axes = view ? view->transform() : transform();
  // Just x and z of this direction are used; moveDir.y belongs to jumping and gravity. Looking 60
  // degrees down leaves half of forward along the ground, so a speed of 6 gives 3.
  const Vector3 d = axes.forward() * Inputs.inputVector.y + axes.right() * Inputs.inputVector.x;
  moveDir.x = speed * d.x;
  moveDir.z = speed * d.z;

  CharacterController* capsule = charController.get();
  // In the air moveDir.y builds up from frame to frame, which makes the fall accelerate. On the
  // ground Jump overwrites it, so no fall speed carries over.
  if (capsule && capsule->isGrounded())
    Jump();
  else
    moveDir += Physics::gravity() * Locomotion.gravityEffector * world().time().deltaTime();

  if (capsule && capsule->enabled()) capsule->Move(moveDir * world().time().fixedDeltaTime());
  // Faster movement brings steps closer together: a speed of 5 gives 0.2, and Footsteps waits
  // twice that, 0.4 seconds. The test avoids a division by zero.
  Locomotion.footSoundDelay = speed > 0.0f ? 1.0f / speed : 0.0f;
}

// Called while grounded. Without a jump request, a positive fallSpeed keeps pushing the capsule
// down, which helps it hold ground contact on slopes and steps.
void GambitFPSController::Jump() {
  moveDir.y = -Locomotion.fallSpeed;
  if (!Inputs.jumpInput) return;
  moveDir.y = Locomotion.jumpSpeed;
  // Uses up the request, so one set flag starts one jump instead of another at the next landing.
  Inputs.jumpInput = false;
  Jumping = true;
  PlayRandomClip(Locomotion.JumpSound);
}

void GambitFPSController::PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips) {
  AudioSource* source = Locomotion.footStepSource.get();
  if (!source || clips.empty()) return;
  // The upper bound has to be exclusive for the index to stay valid: three clips give 0, 1 or 2.
  // An empty list has returned above, as it offers no index to draw.
  source->PlayOneShot(clips[world().random().Range(0, static_cast<int>(clips.size()))], 1.0f);
}

Routine GambitFPSController::Footsteps() {
  for (;;) {
    const PlayerStates state = Locomotion.CurrentPlayerState;
    if (state != PlayerStates::Idle && Health.currentHealth > 0) {
      const std::vector<AssetRef<AudioClip>>* steps = nullptr;
      if (state == PlayerStates::Walking || state == PlayerStates::Crouching)
        steps = &Locomotion.FootStepSounds_Slow;
      else if (state == PlayerStates::Running)
        steps = &Locomotion.FootStepSounds_Fast;
      // Jumping and Landing leave `steps` null, so the loop stays silent in those states but keeps
      // running.
      if (steps) {
        PlayRandomClip(*steps);
        // The pitch belongs to the shared source, so it also carries over to jump and landing
        // clips played through it later.
        if (AudioSource* source = Locomotion.footStepSource.get())
          source->pitch = world().random().Range(1.0f, 1.2f);
      }
    }
    // The delay is read anew on each pass, so a change of speed counts from the next wait on; a
    // wait already begun keeps its length.
    co_await Wait(2.0 * Locomotion.footSoundDelay);
  }
}

void GambitFPSController::HealthkitPickup(int amount) {
  Health.currentHealth = std::clamp(Health.currentHealth, 0, Health.Health);
  Health.currentHealth += amount;
  if (gc_PlayerHealthManager* hud = gc_PlayerHealthManager::Instance.get()) {
    // The display holds its own copy of the health, updated before its slider routine starts.
    hud->currentHealth = Health.currentHealth;
    // Run by the display itself, whose routine it is, so it ends with the display.
    hud->StartRoutine(hud->LerpHealthSlider(false));
  }
}

// Shows a hit without changing health: currentHealth must already hold the reduced value when the
// sliders receive it.
void GambitFPSController::TakeDamageEffect() {
  if (Health.deathGambit.insideRoutine) return;
  if (CameraController* camera = camController.get())
    camera->StartRoutine(camera->ShakeCamera(Health.ShakeDuration, Health.ShakeAmount, 0.3f));
  StartRoutine(Health.DamageVignetteRoutine());
  if (gc_PlayerHealthManager* hud = gc_PlayerHealthManager::Instance.get())
    hud->LerpSliders(Health.currentHealth);
  Health.PlaySound(Health.HitSounds);
}

void GambitFPSController::Die() {
  // Zombies may go on hitting the body; the level ends only once.
  if (died_) return;
  // Set before the event and the game-over call, so a listener that calls Die again returns at
  // once.
  died_ = true;
  // The death motion counts scaled time, so a death in slow motion would otherwise stretch the
  // default 2 seconds of deathDuration.
  world().time().SetTimeScale(1.0f);
  Health.PlaySound(Health.DeathSounds);
  // The camera controller rewrites the camera's position and rotation every frame, so it must stop
  // before the death motion starts blending both.
  if (CameraController* camera = camController.get()) camera->SetEnabled(false);
  if (auto* motion = sceneObject().GetComponentInChildren<WeaponProceduralGambit>())
    motion->SetEnabled(false);
  if (auto* firearm = sceneObject().GetComponentInChildren<WeaponShooter>())
    firearm->SetEnabled(false);
  DropOrHideWeapon(WeaponInHand());

  gc_PlayerHealthManager* hud = gc_PlayerHealthManager::Instance.get();
  if (hud) hud->LerpSliders(Health.currentHealth);
  StartRoutine(Health.DamageVignetteRoutine());
  if (Camera* view = _camera.get())
    StartRoutine(Health.deathGambit.DeathGambitRoutine(&view->transform()));
  if (hud) hud->DisableUI();

  PlayerDied.Raise();
  if (GameManager* game = GameManager::Instance()) game->GameOver();
  // Ends this component's Update and LateUpdate, so after death no input is read and the capsule
  // is no longer moved.
  SetEnabled(false);
}

void GambitFPSController::DropOrHideWeapon(SceneObject* weapon) {
  if (!weapon) return;
  const DeathGambit& death = Health.deathGambit;
  if (!death.dismemberWeapon) {
    weapon->SetActive(false);
    return;
  }
  const Vector3 forward = weapon->transform().forward();
  // Detached before the rigidbody is added, so the weapon no longer follows the player's transform
  // while physics moves it.
  weapon->transform().SetParent(nullptr, true);
  SetLayerRecursively(*weapon, 0);
  BoxCollider* box = weapon->AddComponent<BoxCollider>();
  box->size = Vector3(0.5f);
  Rigidbody* body = weapon->AddComponent<Rigidbody>();
  // Push and spin use the same vector, so the weapon flies along its forward axis and rolls about
  // it. As impulses they act once, and a heavier body gains less speed.
  body->AddForce(forward * death.WeaponDismembermentForce, ForceMode::Impulse);
  body->AddTorque(forward * death.WeaponDismembermentForce, ForceMode::Impulse);
}

// The three records are registered as single fields, so their inner settings depend on
// registrations of their own types. The guard died_ is not listed.
GHAST_REGISTER_COMPONENT(GambitFPSController) {
  type.Field("Inputs", &GambitFPSController::Inputs);
  type.Field("Locomotion", &GambitFPSController::Locomotion);
  type.Field("Health", &GambitFPSController::Health);
  type.Field("lockMovement", &GambitFPSController::lockMovement);
  type.Field("camController", &GambitFPSController::camController);
  type.Field("_camera", &GambitFPSController::_camera);
  type.Field("moveDir", &GambitFPSController::moveDir);
  type.Field("wasGrounded", &GambitFPSController::wasGrounded);
  type.Field("Walking", &GambitFPSController::Walking);
  type.Field("Jumping", &GambitFPSController::Jumping);
  type.Field("fallTimer", &GambitFPSController::fallTimer);
  type.Field("charController", &GambitFPSController::charController);
  type.Method("HealthkitPickup", &GambitFPSController::HealthkitPickup);
  type.Method("TakeDamageEffect", &GambitFPSController::TakeDamageEffect);
  type.Method("Die", &GambitFPSController::Die);
}

}  // namespace ghast
