/*
 * Keeps the player's health and turns damage into effects or death. Falls are converted to points
 * and go through the same damage entry as other hits, which then calls back into the controller
 * for the shake, flash or death. Initialize must come first, because it supplies the controller
 * and the audio source that the rest relies on.
 */
#include "player/PlayerHealth.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "player/GambitFPSController.h"

namespace ghast {

void PlayerHealth::Initialize(GambitFPSController& controller) {
  _controller = &controller;
  // Zero stands for "not set yet", so a restored value such as 40 stays while a fresh record
  // starts full.
  if (currentHealth == 0) currentHealth = Health;
  if (!DamageVignette)
    if (SceneObject* vignette = controller.world().Find("DamageVignett"))
      DamageVignette = vignette->GetComponent<CanvasGroup>();
  source = GambitFPSController::CreatePlayerSource(controller.sceneObject());
}

void PlayerHealth::OnDamage(int amount) {
  GambitFPSController* controller = _controller.get();
  if (!GambitFPSController::InvincibilityActive()) currentHealth -= amount;
  // Before Initialize there is no controller: the health still drops, but neither effects nor
  // death follow.
  if (!controller) return;
  if (currentHealth > 0)
    controller->TakeDamageEffect();
  else
    controller->Die();
}

// With the defaults, a fall of 1.9 s costs nothing, 2 s costs 50 and 2.5 s gives 62.5, cut to 62.
// The whole fall counts, not just the part beyond the threshold.
void PlayerHealth::CalculateFallDamage(float fallTime) {
  if (fallTime < fallDamageTimer) return;
  const int damage = static_cast<int>(fallDamagePerSecond * fallTime);
  Log::Message("Fall Damage : " + std::to_string(damage));
  OnDamage(damage);
}

void PlayerHealth::PlaySound(const std::vector<AssetRef<AudioClip>>& clips) {
  AudioSource* player = source.get();
  if (!player) return;
  World& world = player->world();
  player->pitch = world.random().Range(1.0f, 1.2f);
  if (clips.empty()) return;
  const AssetRef<AudioClip>& clip = clips[world.random().Range(0, static_cast<int>(clips.size()))];
  if (player->isPlaying()) return;
  player->PlayOneShot(clip, 1.0f);
}

// With the default 0.35 s each phase lasts about 0.117 s. A duration of 0 skips both loops, so t /
// third never divides by zero.
Routine PlayerHealth::DamageVignetteRoutine() {
  const float third = DamageVignetteDuration / 3.0f;
  for (const float target : {1.1f, 0.0f}) {
    float t = 0.0f;
    while (t < third) {
      // Fetched again after each wait, since the group may be gone by then; the flash simply ends.
      CanvasGroup* vignette = DamageVignette.get();
      if (!vignette) co_return;
      // A group's opacity stays within 0 to 1; aiming past 1 makes the flash rise faster.
      vignette->alpha = std::min(1.0f, vignette->alpha + (target - vignette->alpha) * (t / third));
      t += vignette->world().time().deltaTime();
      co_await NextFrame();
    }
  }
}

GHAST_REGISTER_RECORD(PlayerHealth) {
  type.Field("Health", &PlayerHealth::Health);
  type.Field("fallDamageTimer", &PlayerHealth::fallDamageTimer);
  type.Field("fallDamagePerSecond", &PlayerHealth::fallDamagePerSecond);
  type.Field("ShakeDuration", &PlayerHealth::ShakeDuration);
  type.Field("ShakeAmount", &PlayerHealth::ShakeAmount);
  type.Field("DamageVignetteDuration", &PlayerHealth::DamageVignetteDuration);
  type.Field("DamageVignette", &PlayerHealth::DamageVignette);
  type.Field("HitSounds", &PlayerHealth::HitSounds);
  type.Field("DeathSounds", &PlayerHealth::DeathSounds);
  type.Field("deathGambit", &PlayerHealth::deathGambit);
  type.Field("currentHealth", &PlayerHealth::currentHealth);
}

}  // namespace ghast
