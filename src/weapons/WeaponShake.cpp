#include "weapons/WeaponShake.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

Routine WeaponShake::Shake(Ref<Transform> t) {
  if (shake) co_await NextFrame();
  Transform* target = t.get();
  if (!target) co_return;
  World& world = target->world();
  // Local throughout: the rest position is local, so the jitter and the return are too (a weapon
  // under a moving camera would otherwise be thrown toward the world's origin).
  defPos = target->localPosition();
  currentShakeDuration = shakeDuration;
  while (currentShakeDuration > 0.0f) {
    target = t.get();
    if (!target) co_return;
    target->SetLocalPosition(defPos + world.random().InsideUnitSphere() * shakeAmount);
    currentShakeDuration -= world.time().deltaTime() * cooldown;
    co_await NextFrame();
  }
  if ((target = t.get())) target->SetLocalPosition(defPos);
}

GHAST_REGISTER_RECORD(WeaponShake) {
  type.Field("shake", &WeaponShake::shake);
  type.Field("shakeDuration", &WeaponShake::shakeDuration);
  type.Field("shakeAmount", &WeaponShake::shakeAmount);
  type.Field("cooldown", &WeaponShake::cooldown);
  type.Field("defPos", &WeaponShake::defPos);
  type.Field("currentShakeDuration", &WeaponShake::currentShakeDuration);
}

}  // namespace ghast
