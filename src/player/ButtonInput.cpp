/*
 * Turns presses on an on-screen button into flags of the player's shared input record. A press
 * runs both the hold path and the toggle path, and each returns at once for the other's types, so
 * a single path acts; a release runs the hold path alone. Start has to find the controller first,
 * because the record is reached through the reference it stores.
 */
#include "player/ButtonInput.h"

#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {
namespace {

// The result points into the caller's record, so writing through it changes the live input. A
// value outside the enum passes the switch and gives null, which both callers test.
bool* FlagOf(GambitFPSInputs& inputs, ButtonType type) {
  switch (type) {
    case ButtonType::Run:
      return &inputs.runInput;
    case ButtonType::Crouch:
      return &inputs.crouchInput;
    case ButtonType::Jump:
      return &inputs.jumpInput;
    case ButtonType::Shoot:
      return &inputs.shootInput;
    case ButtonType::Reload:
      return &inputs.reloadInput;
    case ButtonType::Ironsight:
      return &inputs.ironsightInput;
    case ButtonType::Inventory:
      return &inputs.inventoryInput;
    case ButtonType::PreviousWeapon:
      return &inputs.previousWeaponInput;
    case ButtonType::NextWeapon:
      return &inputs.nextWeaponInput;
    case ButtonType::ZoomIn:
      return &inputs.zoomInInput;
    case ButtonType::ZoomOut:
      return &inputs.zoomOutInput;
    case ButtonType::Pause:
      return &inputs.pauseInput;
    case ButtonType::Interact:
      return &inputs.interactionInput;
    case ButtonType::Throw:
      return &inputs.throwItemInput;
  }
  return nullptr;
}

}  // namespace

bool ButtonInput::IsToggle(ButtonType type) {
  return type == ButtonType::Run || type == ButtonType::Crouch || type == ButtonType::Ironsight ||
         type == ButtonType::Inventory;
}

void ButtonInput::Start() {
  buttonImage = sceneObject().GetComponent<Image>();
  SpriteChange(false);
  // Looked up once. The controller sets Instance in its OnCreate, so it must exist before this
  // runs or the button stays without a record.
  owner_ = GambitFPSController::Instance;
  if (GambitFPSInputs* inputs = _Inputs()) inputs->usingMobileInputs = true;
}

// The record is a member of the controller, so its address is taken from the reference on each
// call instead of being stored.
GambitFPSInputs* ButtonInput::_Inputs() const {
  GambitFPSController* owner = owner_.get();
  return owner ? &owner->Inputs : nullptr;
}

void ButtonInput::OnPointerDown(PointerEventData& /*data*/) {
  GetButton(true);
  GetButtonDown();
}

void ButtonInput::OnPointerUp(PointerEventData& /*data*/) {
  GetButton(false);
}

void ButtonInput::GetButton(bool inputState) {
  GambitFPSInputs* inputs = _Inputs();
  if (IsToggle(_ButtonType) || !inputs) return;
  if (bool* flag = FlagOf(*inputs, _ButtonType)) *flag = inputState;
  SpriteChange(inputState);
}

void ButtonInput::GetButtonDown() {
  GambitFPSInputs* inputs = _Inputs();
  if (!IsToggle(_ButtonType) || !inputs) return;
  bool* flag = FlagOf(*inputs, _ButtonType);
  if (!flag) return;
  *flag = !*flag;
  // The flag is the toggle's only memory: if other code has cleared crouch, the next press sets it
  // again and shows full opacity.
  SpriteChange(*flag);
}

// Writes the whole colour, so a tint given to the image elsewhere is replaced by white; just the
// alpha tells on from off.
void ButtonInput::SpriteChange(bool inputState) {
  if (Image* image = buttonImage.get())
    image->color = Color(1.0f, 1.0f, 1.0f, inputState ? 1.0f : 0.5f);
}

// These pairs repeat the enum by hand, so a new type needs an entry here and a case in FlagOf as
// well.
GHAST_REGISTER_ENUM(ButtonType, {{"Run", 0},
                                 {"Crouch", 1},
                                 {"Jump", 2},
                                 {"Shoot", 3},
                                 {"Reload", 4},
                                 {"Ironsight", 5},
                                 {"Inventory", 6},
                                 {"PreviousWeapon", 7},
                                 {"NextWeapon", 8},
                                 {"ZoomIn", 9},
                                 {"ZoomOut", 10},
                                 {"Pause", 11},
                                 {"Interact", 12},
                                 {"Throw", 13}});

GHAST_REGISTER_COMPONENT(ButtonInput) {
  type.Field("_ButtonType", &ButtonInput::_ButtonType);
  type.Method("GetButton", &ButtonInput::GetButton);
  type.Method("GetButtonDown", &ButtonInput::GetButtonDown);
  type.Method("SpriteChange", &ButtonInput::SpriteChange);
}

}  // namespace ghast
