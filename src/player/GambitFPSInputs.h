#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

namespace ghast {

class CameraController;

// The player's intent of the current frame, one record per player, owned by the first-person
// controller and read by everything that acts on input (movement, weapons, inventory, doors,
// save points, the minimap). On a desktop HandleInputs fills it from the named axes, buttons
// and keys; in touch mode the stick gives the movement and the on-screen buttons own every
// other flag.
//
// For each action a non-empty button name is polled as a named button; an empty one falls back
// to the key (KeyCode::None never reads as pressed).
struct GambitFPSInputs {
  std::string Horizontal = "Horizontal";
  std::string Vertical = "Vertical";
  std::string mouseScrollWheel = "Mouse ScrollWheel";
  float horizontal = 0.0f;
  float vertical = 0.0f;
  // x strafe (right positive), y forward; never longer than 1.
  Vector2 inputVector{0.0f};
  bool runInput = false;
  // Not polled by name: any non-empty value selects the button "Jump".
  std::string jumpButton;
  KeyCode jumpKey = KeyCode::None;
  // Set by a press and kept until the controller's jump clears it.
  bool jumpInput = false;
  std::string crouchButton;
  KeyCode crouchKey = KeyCode::None;
  bool crouchInput = false;
  std::string runButton;
  KeyCode runKey = KeyCode::None;
  KeyCode shootKey = KeyCode::Mouse0;
  std::string shootButton;
  bool shootInput = false;
  std::string ironSightButton = "Ironsight";
  KeyCode ironSightInputKey = KeyCode::Mouse1;
  bool ironsightInput = false;
  std::string ReloadButton = "Reload";
  KeyCode ReloadKey = KeyCode::None;
  bool reloadInput = false;  // cleared by the reload that it starts
  // Both a button and an axis (the scroll wheel) of that name.
  std::string NextWeaponButton = "NextWeapon";
  KeyCode NextWeaponKey = KeyCode::None;
  bool nextWeaponInput = false;
  std::string PreviousWeaponButton = "PreviousWeapon";
  KeyCode PreviousWeaponKey = KeyCode::None;
  bool previousWeaponInput = false;
  KeyCode InventoryKey = KeyCode::None;
  std::string InventoryButton = "Inventory";
  bool inventoryInput = false;
  KeyCode InteractionKey = KeyCode::None;
  std::string InteractionButton = "Interaction";
  bool interactionInput = false;
  KeyCode PauseKey = KeyCode::None;
  std::string PauseButton = "Pause";
  bool pauseInput = false;
  KeyCode ThrowItemKey = KeyCode::None;
  std::string ThrowItemButton = "ThrowItem";
  bool throwItemInput = false;
  KeyCode ZoomOutKey = KeyCode::KeypadMinus;
  std::string ZoomOutButton;
  bool zoomOutInput = false;
  KeyCode ZoomInKey = KeyCode::KeypadPlus;
  std::string ZoomInButton;
  bool zoomInInput = false;
  // Touch mode: set by the first run of any on-screen control, never cleared.
  bool usingMobileInputs = false;
  // Frees the cursor while the inventory is held (set by the controller when it first runs).
  Ref<CameraController> camController;

  // Once per frame, by the controller, before it works out the player's state.
  void HandleInputs();
};

}  // namespace ghast
