#include "player/DeathGambit.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

Routine DeathGambit::DeathGambitRoutine(Ref<Transform> camera) {
  insideRoutine = true;
  float et = 0.0f;
  while (et < deathDuration) {
    Transform* t = camera.get();
    if (!t) break;
    const float factor = et / deathDuration;
    t->SetLocalPosition(glm::mix(t->localPosition(), cameraPositionOffset, factor));
    // Each angle is read back in [0, 360) and blended on its own, so a turn of 350 degrees
    // unwinds the long way round toward 0.
    t->SetLocalEulerAngles(glm::mix(t->localEulerAngles(), cameraRotationOffset, factor));
    et += t->world().time().deltaTime();
    co_await NextFrame();
  }
  insideRoutine = false;
}

GHAST_REGISTER_RECORD(DeathGambit) {
  type.Field("cameraPositionOffset", &DeathGambit::cameraPositionOffset);
  type.Field("cameraRotationOffset", &DeathGambit::cameraRotationOffset);
  type.Field("deathDuration", &DeathGambit::deathDuration);
  type.Field("dismemberWeapon", &DeathGambit::dismemberWeapon);
  type.Field("WeaponDismembermentForce", &DeathGambit::WeaponDismembermentForce);
  type.Field("insideRoutine", &DeathGambit::insideRoutine);
}

}  // namespace ghast
