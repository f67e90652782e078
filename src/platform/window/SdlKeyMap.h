#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "platform/input/KeyCode.h"

namespace ghast {

// SDL's key and controller numbers in the game's own. Keys the game has no number for read as
// KeyCode::None and are dropped.
class SdlKeyMap {
 public:
  static KeyCode FromKey(SDL_Keycode key);
  // Buttons in the common pad layout the binding file counts in: A 0, B 1, X 2, Y 3, left and
  // right shoulder 4 and 5, back 6, start 7, stick presses 8 and 9, d-pad right, up, left and
  // down 10 to 13, guide 14.
  static KeyCode FromControllerButton(SDL_GameControllerButton button);
};

}  // namespace ghast
