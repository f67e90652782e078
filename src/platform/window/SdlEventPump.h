#pragma once

#include <cstdint>
#include <map>

#include <SDL_events.h>

#include "platform/core/Math.h"

namespace ghast {

class GameWindow;
class InputSystem;
class World;

// Hands SDL's events to the game, called by the window loop before each frame: keys, mouse
// buttons, motion and wheel, touches and game controllers go to the InputSystem; the mouse's
// left button and every finger also go to the UI's current EventSystem as pointers, so buttons
// work in the window. Positions are turned into the game's screen pixels: origin at the lower
// left, y up, scaled from window coordinates to drawable pixels.
//
// F11 and Alt+Enter toggle fullscreen (and reach the game as keys too). Losing the focus
// releases everything held, so no key sticks down while the player is elsewhere. A resize sets
// the world's Screen to the new drawable size.
class SdlEventPump {
 public:
  // `window` may be null (tests push events without one): sizes then come from SetSizes.
  SdlEventPump(World& world, GameWindow* window);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Reads every pending event. False once the window was closed or SDL asked to quit.
  bool Pump();
  void Handle(const SDL_Event& event);
  // Applies the game's cursor lock and visibility to SDL; once a frame.
  void ApplyCursorState();

  // Window size in SDL coordinates and in pixels; read from the window on every resize.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // A window position (SDL, top-left origin) in the game's screen pixels.
  Vector2 ToScreen(float x, float y) const;

  // While a bot plays through the input layer, the desk's mouse must not turn the view under it:
  // motion is then dropped (buttons, keys and the wheel still arrive).
  void SetMouseMotionIgnored(bool ignored) { mouseMotionIgnored_ = ignored; }

  bool closeRequested() const { return closeRequested_; }
  int fullscreenToggles() const { return fullscreenToggles_; }

 private:
  int FingerSlot(std::int64_t sdlFinger, bool allocate);
  void ToggleFullscreen();
  void SyncScreen();

  World& world_;
  InputSystem& input_;
  GameWindow* window_;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool closeRequested_ = false;
  int fullscreenToggles_ = 0;
  bool relativeMouse_ = false;
  bool mouseMotionIgnored_ = false;
  bool cursorShown_ = true;
  bool confined_ = false;
  // SDL finger ids are large and arbitrary; the game numbers fingers from 0, lowest free first.
  std::map<std::int64_t, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace ghast
