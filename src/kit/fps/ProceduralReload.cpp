/*
 * Starts a weapon's reload motion and registers the reload settings. Each function asks the weapon
 * for the routine of its kind and hands it straight to the weapon's BeginReload, so the weapon
 * runs the motion and this record holds only its settings.
 */
#include "kit/fps/ProceduralReload.h"

#include "kit/fps/WeaponProceduralGambit.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void ProceduralReload::StartProceduralReloading(WeaponProceduralGambit& weapon, WeaponSway& sway) {
  weapon.BeginReload(weapon.ProceduralReloading(sway));
}

void ProceduralReload::StartAnimationReloading(WeaponProceduralGambit& weapon) {
  weapon.BeginReload(weapon.AnimationReloading());
}

// These names and numbers must stay in step with the AnimationType enum.
GHAST_REGISTER_ENUM(AnimationType, {{"Procedural", 0}, {"Animation", 1}});

GHAST_REGISTER_RECORD(ProceduralReload) {
  type.Field("_ReloadType", &ProceduralReload::_ReloadType);
  type.Field("reloadDuration", &ProceduralReload::reloadDuration);
  type.Field("reloadPositionOffset", &ProceduralReload::reloadPositionOffset);
  type.Field("reloadRotationOffset", &ProceduralReload::reloadRotationOffset);
  type.Field("reloadAnimation", &ProceduralReload::reloadAnimation);
  type.Field("reloadAnimationName", &ProceduralReload::reloadAnimationName);
}

}  // namespace ghast
