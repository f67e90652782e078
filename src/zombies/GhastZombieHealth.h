#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"
#include "platform/render/Material.h"
#include "platform/routines/Routine.h"
#include "zombies/DeathType.h"

namespace ghast {

class Animator;
class GhastZombieStateManager;
class Headshot;
class Healthbar;
class NavMeshAgent;
class Renderer;

// A zombie's health, held by its state manager as `ZombieHealthStats`: the damage entry every
// weapon, turret, throwable and damage area calls, the hit reaction and hit stun, and the
// fade-out of the dead body. The record only refers to the state manager, animator, agent, bar
// and sign; it frees none of them.
//
// A zombie dies once. Damage that reaches it after its death (state `Die`) changes nothing: no
// second score, kill or drop, no health-bar or headshot animation on the corpse.
class GhastZombieHealth {
 public:
  // ---- set by the author on each zombie template ----
  int Health = 100;
  // The reaction index ("HitID") cycles from 1 to this value.
  int hitReactionsAvailable = 3;
  DeathType _DeathType = DeathType::Animation;
  // Passed to the animator integer "DeathID" on death.
  int DeathID = 1;
  // Length of the hit stun after a hit animation ends, in seconds.
  float _cooldownTimer = 0.85f;
  bool lookAtCameraOnHit = true;
  // On death, dissolve the body and then remove the zombie.
  bool fadeZombieMesh = false;
  // Lends its shader to every renderer before the fade.
  AssetRef<Material> faderMaterial;
  // The renderers whose colour the fade drives.
  std::vector<Ref<Renderer>> allRenderers;
  // Wait before the fade starts (also the delay handed to the item drop), in seconds.
  float fadeDelay = 0.5f;
  float fadeDuration = 0.5f;

  // ---- run time ----
  int CurrentHealth = 0;
  // The animator boolean "DisableMotion", refreshed every physics step.
  bool DisableMotion = false;
  // The hit stun is running.
  bool cooldown = false;
  // Clock of the hit stun.
  float _timer = 0.0f;
  // Registered by the bar and the sign themselves when they first run.
  Ref<Healthbar> healthBar;
  Ref<Headshot> headshot;

  // Called by the state manager when the zombie is created (and again when it is enabled):
  // keeps the references and restores full health.
  void Initialize(GhastZombieStateManager* mgr, NavMeshAgent* nav, Animator* anim);
  // The damage entry: `amt` health points. Not clamped: a negative amount heals, also beyond
  // `Health`. At 0 or below the zombie dies (by animation or ragdoll), otherwise it reacts.
  void onDamage(int amt);
  // Kills the zombie with exactly its remaining health and shows the headshot sign.
  void fullDamage();
  // The hit reaction; called by onDamage only.
  void HitReaction();
  // The hit stun, every physics step of a living zombie; called by the state manager only.
  // While a hit state holds "DisableMotion" and for `_cooldownTimer` seconds after it, the
  // state manager skips its AI.
  void ZombieGotHit();
  // Started on the state manager by the death: waits `fadeDelay`, fades every renderer of
  // `allRenderers` out over `fadeDuration`, then destroys the zombie.
  Routine FadeOnDeath();

 private:
  bool IsDead() const;

  Ref<GhastZombieStateManager> _stateManager;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _GhastAgent;
  int i = 1;
};

}  // namespace ghast
