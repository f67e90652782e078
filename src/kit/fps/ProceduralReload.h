#pragma once

#include <string>

#include "kit/fps/AnimationType.h"
#include "platform/animation/Animation.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class WeaponProceduralGambit;
struct WeaponSway;

// How a weapon plays its reload: a procedural dip and tilt of the weapon, or a clip of its
// animation player. Either raises the ammunition manager's `isReloading` while it plays; the
// cartridges themselves have moved before it starts.
struct ProceduralReload {
  AnimationType _ReloadType = AnimationType::Procedural;
  // The procedural reload: how long it lasts (seconds of game time) and how far the weapon dips
  // and tilts at its lowest point (rotation in Euler degrees).
  float reloadDuration = 1.2f;
  Vector3 reloadPositionOffset{0.0f, -0.12f, -0.04f};
  Vector3 reloadRotationOffset{20.0f, 0.0f, -25.0f};
  // The animated reload: the clip of that name on that player, for its length.
  Ref<Animation> reloadAnimation;
  std::string reloadAnimationName;

  // Start the reload motion on `weapon`; nothing while one already plays.
  void StartProceduralReloading(WeaponProceduralGambit& weapon, WeaponSway& sway);
  void StartAnimationReloading(WeaponProceduralGambit& weapon);
};

}  // namespace ghast
