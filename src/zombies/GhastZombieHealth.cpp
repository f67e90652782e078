#include "zombies/GhastZombieHealth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/routines/RoutineWait.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/Headshot.h"
#include "zombies/Healthbar.h"

namespace ghast {

void GhastZombieHealth::Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav,
                                   Animator* anim) {
  _stateManager = mgr;
  _GhastAgent = nav;
  _animator = anim;
  CurrentHealth = Health;
}

bool GhastZombieHealth::IsDead() const {
  const GhastZombieStateManager* manager = _stateManager.get();
  return !manager || manager->currentZombieState == ZombieStates::Die;
}

void GhastZombieHealth::onDamage(int amt) {
  // A corpse is out of the fight: its colliders are off, and a caller that still holds the
  // record (a damage area, an explosion listing it twice) must not kill it a second time.
  if (IsDead()) return;
  GhastZombieStateManager& manager = *_stateManager.get();
  const long long remaining = static_cast<long long>(CurrentHealth) - amt;
  CurrentHealth = static_cast<int>(std::clamp<long long>(remaining, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
  if (Healthbar* bar = healthBar.get()) bar->StartRoutine(bar->LerpSlider());
  if (CurrentHealth <= 0) {
    if (_DeathType == DeathType::Ragdoll) {
      // The chest bone's position relative to its parent bone is taken as the explosion's
      // centre in world space: the push depends on where the zombie stands, and far from the
      // world's origin the ragdoll simply drops.
      Vector3 centre(0.0f);
      if (Animator* animator = _animator.get())
        if (Transform* chest = animator->GetBoneTransform(HumanBone::Chest))
          centre = chest->localPosition();
      manager.PerformRagdollDeath(500.0f, centre, 10.0f);
    } else {
      manager.Die();
    }
  } else {
    HitReaction();
  }
  const auto& hurt = manager.ZombieSFX._hurtSFX;
  if (!hurt.empty()) {
    const int pick = manager.world().random().Range(0, static_cast<int>(hurt.size()));
    manager.ZombieSFX.PlaySFX(hurt[static_cast<std::size_t>(pick)]);
  }
  if (manager.eatingBehaviour.isEating) manager.eatingBehaviour.ExitEatBehaviour();
}

void GhastZombieHealth::fullDamage() {
  if (IsDead()) return;
  onDamage(CurrentHealth);
  if (Headshot* sign = headshot.get()) sign->StartRoutine(sign->ShowHeadshot());
  Log::Message("full");
}

void GhastZombieHealth::HitReaction() {
  GhastZombieStateManager* manager = _stateManager.get();
  if (Animator* animator = _animator.get()) {
    animator->SetTrigger("HitReaction");
    animator->SetInteger("HitID", i);
  }
  if (lookAtCameraOnHit && manager)
    if (Camera* camera = Camera::main(manager->world()))
      manager->transform().LookAt(camera->transform().position());
  cooldown = false;
  i = i < hitReactionsAvailable ? i + 1 : 1;
}

void GhastZombieHealth::ZombieGotHit() {
  GhastZombieStateManager* manager = _stateManager.get();
  NavMeshAgent* agent = _GhastAgent.get();
  if (!manager || !agent || manager->currentZombieState == ZombieStates::Die) return;
  const float dt = manager->world().time().fixedDeltaTime();
  Animator* animator = _animator.get();
  DisableMotion = animator && animator->GetBool("DisableMotion");
  if (DisableMotion) {
    agent->Stop();
    float& walk = manager->Locomotion.walkAnimation;
    walk = std::lerp(walk, 0.0f, Clamp01(dt * 5.0f));
    animator->SetFloat("Vertical", walk);
    _timer = 0.0f;
    cooldown = true;
  }
  if (_timer < _cooldownTimer && cooldown) {
    _timer += dt;
  } else {
    _timer = 0.0f;
    cooldown = false;
  }
}

Routine GhastZombieHealth::FadeOnDeath() {
  co_await Wait(fadeDelay);
  if (Animator* animator = _animator.get()) animator->SetEnabled(false);
  // Each renderer keeps its own tint and only loses opacity: the game's materials carry their
  // colour in the tint (there is no texture under it), so fading through white would flash.
  float et = 0.0f;
  float alpha = 1.0f;
  while (et < fadeDuration) {
    alpha = std::lerp(alpha, 0.0f, Clamp01(et / fadeDuration));
    for (const Ref<Renderer>& ref : allRenderers)
      if (Renderer* renderer = ref.get())
        if (Material* material = renderer->material())
          material->SetColor(material->color().WithAlpha(alpha));
    GhastZombieStateManager* manager = _stateManager.get();
    if (!manager) co_return;
    et += manager->world().time().deltaTime();
    co_await NextFrame();
  }
  if (GhastZombieStateManager* manager = _stateManager.get())
    manager->world().Destroy(&manager->sceneObject());
}

GHAST_REGISTER_ENUM(DeathType, {{"Animation", 0}, {"Ragdoll", 1}});

GHAST_REGISTER_RECORD(GhastZombieHealth) {
  type.Field("Health", &GhastZombieHealth::Health);
  type.Field("hitReactionsAvailable", &GhastZombieHealth::hitReactionsAvailable);
  type.Field("_DeathType", &GhastZombieHealth::_DeathType);
  type.Field("DeathID", &GhastZombieHealth::DeathID);
  type.Field("_cooldownTimer", &GhastZombieHealth::_cooldownTimer);
  type.Field("lookAtCameraOnHit", &GhastZombieHealth::lookAtCameraOnHit);
  type.Field("fadeZombieMesh", &GhastZombieHealth::fadeZombieMesh);
  type.Field("faderMaterial", &GhastZombieHealth::faderMaterial);
  type.Field("allRenderers", &GhastZombieHealth::allRenderers);
  type.Field("fadeDelay", &GhastZombieHealth::fadeDelay);
  type.Field("fadeDuration", &GhastZombieHealth::fadeDuration);
}

}  // namespace ghast
