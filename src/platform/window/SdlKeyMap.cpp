/*
 * Translates SDL keycodes and controller buttons into the game's KeyCode by offsets and switches,
 * without keeping any state. Consecutive runs of SDL codes are mapped by their distance from the
 * first one, which ties them to the order of the KeyCode values; the remaining codes are matched
 * one by one. Input without a match gives KeyCode::None in both functions.
 */
#include "platform/window/SdlKeyMap.h"

namespace ghast {

KeyCode SdlKeyMap::FromKey(SDL_Keycode key) {
  // Printable ASCII (letters come lower case from SDL), Backspace, Tab, Return, Escape and
  // Delete share their numbers with ours.
  if ((key >= 32 && key <= 126) || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN ||
      key == SDLK_ESCAPE || key == SDLK_DELETE)
    return static_cast<KeyCode>(key);
  // SDL numbers F1 to F12 in a row, so SDLK_F5, 4 past SDLK_F1, becomes KeyCode::F1 + 4. The
  // KeyCode values must stay consecutive too. F13 and above fall through to None.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  // SDL's keypad runs from 1 to 9 and then 0, so zero lies outside this range and has its own case
  // below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      return KeyCode::None;
  }
}

// SDL orders these buttons differently (guide sits between back and start, for example), so its
// number can't be added directly. Each case picks the offset instead: d-pad right gives
// JoystickButton0 + 10.
KeyCode SdlKeyMap::FromControllerButton(SDL_GameControllerButton button) {
  int n = -1;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      n = 0;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      n = 1;
      break;
    case SDL_CONTROLLER_BUTTON_X:
      n = 2;
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      n = 3;
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      n = 4;
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      n = 5;
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      n = 6;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      n = 7;
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      n = 8;
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      n = 9;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      n = 10;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      n = 11;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      n = 12;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      n = 13;
      break;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      n = 14;
      break;
    default:
      return KeyCode::None;
  }
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + n);
}

}  // namespace ghast
