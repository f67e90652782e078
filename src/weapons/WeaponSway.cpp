/*
 * Shifts a weapon a little with the look input, easing it toward an offset from defPos. Sway only
 * reads defPos, so the rest position must be set beforehand.
 */
#include "weapons/WeaponSway.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/reflection/Registration.h"
#include "player/TouchCameraInput.h"

namespace ghast {

Vector3 WeaponSway::Sway(Transform& weaponTransform) {
  const float dt = weaponTransform.world().time().deltaTime();
  float a = 0.0f;
  if (const TouchCameraInput* touch = TouchCameraInput::Instance.get()) {
    // The axes cross over: the touch vector's y moves the weapon sideways and its x moves it up
    // and down.
    moveX = dt * (touch->InputVector.y * moveAmount / 10.0f);
    a = touch->InputVector.x * moveAmount / 10.0f;
  } else {
    moveX = Input::GetAxis(MouseX) * moveAmount * dt;
    a = Input::GetAxis(MouseY) * moveAmount;
  }
  moveY = dt * a;
  newPos = Vector3(defPos.x + moveX, defPos.y + moveY, defPos.z);
  // Covers a share of the remaining gap per call: with dt = 0.02 and moveSpeed = 5 that is a
  // tenth. Without input the target is defPos, so the weapon drifts back.
  weaponTransform.SetLocalPosition(
      glm::mix(weaponTransform.localPosition(), newPos, dt * moveSpeed));
  return weaponTransform.localPosition();
}

GHAST_REGISTER_RECORD(WeaponSway) {
  type.Field("MouseX", &WeaponSway::MouseX);
  type.Field("MouseY", &WeaponSway::MouseY);
  type.Field("moveAmount", &WeaponSway::moveAmount);
  type.Field("moveSpeed", &WeaponSway::moveSpeed);
  type.Field("moveX", &WeaponSway::moveX);
  type.Field("moveY", &WeaponSway::moveY);
  type.Field("defPos", &WeaponSway::defPos);
  type.Field("newPos", &WeaponSway::newPos);
}

}  // namespace ghast
