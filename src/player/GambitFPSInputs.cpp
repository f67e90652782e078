/*
 * Turns the devices' state into the player's input record once per frame. The movement vector is
 * worked out first, from the on-screen stick in touch mode or from two named axes otherwise, and
 * is limited to length 1. Touch mode stops there, so the action flags are polled only in desktop
 * play. Most flags are overwritten with the current held state, while the jump flag stays set
 * until something else clears it. The weapon switches depend on the order in which they are
 * polled.
 */
#include "player/GambitFPSInputs.h"

#include "kit/fps/JoystickInput.h"
#include "platform/input/Input.h"
#include "platform/reflection/Registration.h"
#include "player/CameraController.h"

namespace ghast {
namespace {

// Reads the held state, not the moment of pressing, and consults one source only. With the
// defaults, shooting has no button name and so reads Mouse0, while reloading has the name "Reload"
// and ignores ReloadKey.
bool Held(const std::string& button, KeyCode key) {
  return button.empty() ? Input::GetKey(key) : Input::GetButton(button);
}

}  // namespace

void GambitFPSInputs::HandleInputs() {
  // Stays zero in touch mode when no stick exists, so the player stands still rather than keeping
  // the last movement.
  Vector2 move(0.0f);
  if (usingMobileInputs) {
    if (const JoystickInput* stick = JoystickInput::Instance.get())
      move = Vector2(stick->InputVector.x, stick->InputVector.z);
  } else {
    horizontal = Input::GetAxis(Horizontal);
    vertical = Input::GetAxis(Vertical);
    move = Vector2(horizontal, vertical);
  }
  // Only vectors longer than 1 are shortened, so diagonals are no faster than straight movement:
  // (1, 1) has a squared length of 2 and becomes about (0.71, 0.71). A half-pushed (0.3, 0.4)
  // gives 0.25 and keeps its finer control. Zero also passes unchanged and is never normalized,
  // which would divide by zero.
  inputVector = glm::dot(move, move) > 1.0f ? glm::normalize(move) : move;
  // Polling below would overwrite the flags that the on-screen buttons set, so touch mode must
  // leave before it.
  if (usingMobileInputs) return;

  // Polled only while no jump is pending; otherwise the next frame's poll would overwrite an
  // unused press with false.
  if (!jumpInput)
    jumpInput = jumpButton.empty() ? Input::GetKeyDown(jumpKey) : Input::GetButtonDown("Jump");

  // These flags follow the control each frame. A reader that clears one, as the reload does, sees
  // it set again on the next frame if the control is still held.
  runInput = Held(runButton, runKey);
  crouchInput = Held(crouchButton, crouchKey);
  ironsightInput = Held(ironSightButton, ironSightInputKey);
  shootInput = Held(shootButton, shootKey);
  reloadInput = Held(ReloadButton, ReloadKey);

  // The weapon axes (the scroll wheel) count only when neither switch is held, and one switch
  // per frame at most: the previous-weapon flag still holds last frame's value here.
  nextWeaponInput = Held(NextWeaponButton, NextWeaponKey);
  if (!nextWeaponInput && !previousWeaponInput)
    nextWeaponInput = Input::GetAxis(NextWeaponButton) != 0.0f;
  // Polled after the next-weapon flag is settled, so a scroll already taken as "next" in this
  // frame keeps the axis below from being read.
  previousWeaponInput = Held(PreviousWeaponButton, PreviousWeaponKey);
  if (!previousWeaponInput && !nextWeaponInput)
    previousWeaponInput = Input::GetAxis(PreviousWeaponButton) != 0.0f;

  inventoryInput = Held(InventoryButton, InventoryKey);
  // Runs every frame, so letting go of the inventory control brings back the camera controller's
  // own hideCursor setting without a separate release step.
  if (CameraController* camera = camController.get())
    camera->ToggleCursor(inventoryInput ? false : camera->hideCursor);

  interactionInput = Held(InteractionButton, InteractionKey);
  pauseInput = Held(PauseButton, PauseKey);
  throwItemInput = Held(ThrowItemButton, ThrowItemKey);
  zoomOutInput = Held(ZoomOutButton, ZoomOutKey);
  zoomInInput = Held(ZoomInButton, ZoomInKey);
}

// Settings and per-frame results are registered alike. The strings are independent of the member
// names, so renaming a member does not rename its registered field.
GHAST_REGISTER_RECORD(GambitFPSInputs) {
  type.Field("Horizontal", &GambitFPSInputs::Horizontal);
  type.Field("Vertical", &GambitFPSInputs::Vertical);
  type.Field("mouseScrollWheel", &GambitFPSInputs::mouseScrollWheel);
  type.Field("horizontal", &GambitFPSInputs::horizontal);
  type.Field("vertical", &GambitFPSInputs::vertical);
  type.Field("inputVector", &GambitFPSInputs::inputVector);
  type.Field("runInput", &GambitFPSInputs::runInput);
  type.Field("jumpButton", &GambitFPSInputs::jumpButton);
  type.Field("jumpKey", &GambitFPSInputs::jumpKey);
  type.Field("jumpInput", &GambitFPSInputs::jumpInput);
  type.Field("crouchButton", &GambitFPSInputs::crouchButton);
  type.Field("crouchKey", &GambitFPSInputs::crouchKey);
  type.Field("crouchInput", &GambitFPSInputs::crouchInput);
  type.Field("runButton", &GambitFPSInputs::runButton);
  type.Field("runKey", &GambitFPSInputs::runKey);
  type.Field("shootKey", &GambitFPSInputs::shootKey);
  type.Field("shootButton", &GambitFPSInputs::shootButton);
  type.Field("shootInput", &GambitFPSInputs::shootInput);
  type.Field("ironSightButton", &GambitFPSInputs::ironSightButton);
  type.Field("ironSightInputKey", &GambitFPSInputs::ironSightInputKey);
  type.Field("ironsightInput", &GambitFPSInputs::ironsightInput);
  type.Field("ReloadButton", &GambitFPSInputs::ReloadButton);
  type.Field("ReloadKey", &GambitFPSInputs::ReloadKey);
  type.Field("reloadInput", &GambitFPSInputs::reloadInput);
  type.Field("NextWeaponButton", &GambitFPSInputs::NextWeaponButton);
  type.Field("NextWeaponKey", &GambitFPSInputs::NextWeaponKey);
  type.Field("nextWeaponInput", &GambitFPSInputs::nextWeaponInput);
  type.Field("PreviousWeaponButton", &GambitFPSInputs::PreviousWeaponButton);
  type.Field("PreviousWeaponKey", &GambitFPSInputs::PreviousWeaponKey);
  type.Field("previousWeaponInput", &GambitFPSInputs::previousWeaponInput);
  type.Field("InventoryKey", &GambitFPSInputs::InventoryKey);
  type.Field("InventoryButton", &GambitFPSInputs::InventoryButton);
  type.Field("inventoryInput", &GambitFPSInputs::inventoryInput);
  type.Field("InteractionKey", &GambitFPSInputs::InteractionKey);
  type.Field("InteractionButton", &GambitFPSInputs::InteractionButton);
  type.Field("interactionInput", &GambitFPSInputs::interactionInput);
  type.Field("PauseKey", &GambitFPSInputs::PauseKey);
  type.Field("PauseButton", &GambitFPSInputs::PauseButton);
  type.Field("pauseInput", &GambitFPSInputs::pauseInput);
  type.Field("ThrowItemKey", &GambitFPSInputs::ThrowItemKey);
  type.Field("ThrowItemButton", &GambitFPSInputs::ThrowItemButton);
  type.Field("throwItemInput", &GambitFPSInputs::throwItemInput);
  type.Field("ZoomOutKey", &GambitFPSInputs::ZoomOutKey);
  type.Field("ZoomOutButton", &GambitFPSInputs::ZoomOutButton);
  type.Field("zoomOutInput", &GambitFPSInputs::zoomOutInput);
  type.Field("ZoomInKey", &GambitFPSInputs::ZoomInKey);
  type.Field("ZoomInButton", &GambitFPSInputs::ZoomInButton);
  type.Field("zoomInInput", &GambitFPSInputs::zoomInInput);
  type.Field("usingMobileInputs", &GambitFPSInputs::usingMobileInputs);
  type.Field("camController", &GambitFPSInputs::camController);
}

}  // namespace ghast
