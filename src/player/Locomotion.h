#pragma once

#include <vector>

#include "kit/fps/PlayerStates.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// The player's movement values and sounds.
struct Locomotion {
  PlayerStates CurrentPlayerState = PlayerStates::Idle;
  // Metres per second.
  float walkSpeed = 1.0f;
  float crouchSpeed = 1.0f;
  float runSpeed = 4.5f;
  float jumpSpeed = 7.5f;
  // Kept downward while standing, so the capsule stays pressed to the ground.
  float fallSpeed = 5.0f;
  // Multiplies the world's gravity while airborne.
  float gravityEffector = 2.5f;
  // Capsule heights, metres.
  float crouchHeight = 1.0f;
  float normalHeight = 2.0f;
  // Radius of the noise sensor while running, metres.
  float HearRange = 3.0f;
  // Walking and crouching, running, jumping and landing.
  std::vector<AssetRef<AudioClip>> FootStepSounds_Slow;
  std::vector<AssetRef<AudioClip>> FootStepSounds_Fast;
  std::vector<AssetRef<AudioClip>> JumpSound;
  std::vector<AssetRef<AudioClip>> LandSound;
  // Made when the controller first runs; plays the footsteps, jumps and landings.
  Ref<AudioSource> footStepSource;
  // 1 / the current speed, refreshed every frame; footsteps come every two of these.
  float footSoundDelay = 0.0f;
};

}  // namespace ghast
