#pragma once

namespace ghast {

// Which input an on-screen button drives. Run, Crouch, Ironsight and Inventory are toggles
// (each press flips the flag); the others are held (set while the finger is down).
enum class ButtonType {
  Run = 0,
  Crouch = 1,
  Jump = 2,
  Shoot = 3,
  Reload = 4,
  Ironsight = 5,
  Inventory = 6,
  PreviousWeapon = 7,
  NextWeapon = 8,
  ZoomIn = 9,
  ZoomOut = 10,
  Pause = 11,
  Interact = 12,
  Throw = 13,
};

}  // namespace ghast
