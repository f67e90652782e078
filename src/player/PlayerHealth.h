#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"
#include "platform/routines/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "player/DeathGambit.h"

namespace ghast {

class GambitFPSController;

// The player's health: damage from every source (zombies, enemy weapons, turrets, explosions,
// falls), the hit and death sounds and the red damage vignette. A hit that leaves health above
// 0 shows the damage effects; any other hit kills the player.
struct PlayerHealth {
  int Health = 100;  // full health
  // Falls shorter than this (seconds) cause no damage; longer ones cost this much per second.
  float fallDamageTimer = 2.0f;
  float fallDamagePerSecond = 25.0f;
  // The camera shake of a hit.
  float ShakeDuration = 0.1f;
  float ShakeAmount = 0.25f;
  float DamageVignetteDuration = 0.35f;
  // Unless set in the scene, the canvas group of the object named "DamageVignett", found when
  // the controller first runs.
  Ref<CanvasGroup> DamageVignette;
  std::vector<AssetRef<AudioClip>> HitSounds;
  std::vector<AssetRef<AudioClip>> DeathSounds;
  // Made when the controller first runs; plays the hit and death sounds.
  Ref<AudioSource> source;
  DeathGambit deathGambit;
  Ref<GambitFPSController> _controller;
  // Health now. A value set before the controller first runs (a restored save) is kept.
  int currentHealth = 0;

  // When the controller first runs.
  void Initialize(GambitFPSController& controller);
  // The player's damage entry. Invincibility keeps the health but not the effects.
  void OnDamage(int amount);
  // Falls of fallDamageTimer seconds or more cost fallDamagePerSecond per second, whole points.
  void CalculateFallDamage(float fallTime);
  // A random clip of `clips` at a pitch of 1 to 1.2, unless the source is still playing.
  void PlaySound(const std::vector<AssetRef<AudioClip>>& clips);
  // The red flash: up to full opacity and back down, each in a third of DamageVignetteDuration.
  // Start it on the controller, which holds this record.
  Routine DamageVignetteRoutine();
};

}  // namespace ghast
