/*
 * Turns the first finger's drag into a look delta. Start switches the player's input record to
 * touch mode and loads the sensitivity; Update then recomputes the delta from nothing each frame.
 */
#include "player/TouchCameraInput.h"

#include "core/GlobalDefines.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {

void TouchCameraInput::OnCreate() {
  Instance = this;
}

void TouchCameraInput::OnDestroy() {
  // Clears the shared reference only if it still points here, so a newer instance is not dropped.
  if (Instance.get() == this) Instance.Reset();
}

void TouchCameraInput::Start() {
  if (GambitFPSController* player = GambitFPSController::Instance.get())
    player->Inputs.usingMobileInputs = true;
  touchSensitivity = world().prefs().GetFloat(GlobalDefines::KEY_SENSITIVITY, 1.0f);
}

void TouchCameraInput::Update() {
  InputVector = Vector3(0.0f);
  if (Input::touchCount() < 1) return;
  // Only the first finger counts: with the stick held on the left, a second finger on the
  // right does not look around.
  const Touch touch = Input::GetTouch(0);
  // On a screen 1080 wide, x must exceed 540. Vertical drag feeds pitch and horizontal drag feeds
  // yaw, hence the swapped components.
  const int halfWidth = Screen::Of(world()).width() / 2;
  if (touch.position.x > static_cast<float>(halfWidth))
    InputVector = Vector3(touch.deltaPosition.y * touchSensitivity,
                          touch.deltaPosition.x * touchSensitivity, 0.0f);
}

GHAST_REGISTER_COMPONENT(TouchCameraInput) {
  type.Field("InputVector", &TouchCameraInput::InputVector);
  type.Field("touchSensitivity", &TouchCameraInput::touchSensitivity);
}

}  // namespace ghast
