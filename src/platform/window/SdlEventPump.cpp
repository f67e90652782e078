/*
 * Drains SDL's event queue and feeds it to the input system and, for pointers, to the current UI
 * event system. Positions pass from SDL's top-left window coordinates to pixels with the origin at
 * the bottom left, using the sizes SetSizes keeps and also hands to Screen. ApplyCursorState
 * carries the game's cursor wishes back to SDL, and the relative mode it records decides how later
 * mouse events are treated. The window may be null; sizes then come from Screen or from the events
 * themselves.
 */
#include "platform/window/SdlEventPump.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SdlKeyMap.h"

namespace ghast {

SdlEventPump::SdlEventPump(World& world, GameWindow* window)
    : world_(world), input_(world.GetOrAddSystem<InputSystem>()), window_(window) {
  if (window_) {
    SetSizes(window_->width(), window_->height(), window_->drawableWidth(),
             window_->drawableHeight());
  } else {
    const Screen& s = Screen::Of(world);
    SetSizes(s.width(), s.height(), s.width(), s.height());
  }
}

SdlEventPump::~SdlEventPump() {
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

void SdlEventPump::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // Never below 1, because ToScreen divides by the window size.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
  SyncScreen();
}

void SdlEventPump::SyncScreen() {
  Screen::Of(world_).SetResolution(pixelWidth_, pixelHeight_);
}

// With a 640 x 360 window drawn at 1280 x 720, the scale is 2 and (100, 90) becomes (200, 720 -
// 180) = (200, 540).
Vector2 SdlEventPump::ToScreen(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / windowWidth_;
  const float sy = static_cast<float>(pixelHeight_) / windowHeight_;
  return Vector2(x * sx, static_cast<float>(pixelHeight_) - y * sy);
}

bool SdlEventPump::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // The queue is emptied even after a close request, and the request stays set, so later calls
  // return false as well.
  return !closeRequested_;
}

// Maps SDL's finger ids to small slots, taking the lowest free one: with 0, 1 and 2 in use,
// lifting 1 makes the next finger 1 again. An unknown finger gives -1 unless `allocate` is set.
int SdlEventPump::FingerSlot(std::int64_t sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int slot = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& finger) { return finger.second == slot; }))
    ++slot;
  fingers_[sdlFinger] = slot;
  return slot;
}

void SdlEventPump::ToggleFullscreen() {
  // Counted even without a window, where nothing else happens.
  ++fullscreenToggles_;
  if (window_) window_->ToggleFullscreen();
}

void SdlEventPump::Handle(const SDL_Event& e) {
  EventSystem* ui = EventSystem::current();
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases made while another window has the focus do not arrive here, so held keys
        // are let go now. Forgotten fingers get no slot on later moves or lifts, which are then
        // skipped.
        input_.ReleaseAll();
        fingers_.clear();
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // The event carries only the window's size in screen coordinates, so the pixel size is
        // asked from the window. Without one, both are taken as equal.
        if (window_)
          SetSizes(window_->width(), window_->height(), window_->drawableWidth(),
                   window_->drawableHeight());
        else
          SetSizes(e.window.data1, e.window.data2, e.window.data1, e.window.data2);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // F11 or Alt+Enter toggles once per press, however long it is held. There is no break, so
      // the key still reaches the game.
      if (down && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_F11 ||
           ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT))))
        ToggleFullscreen();
      // Held keys repeat in SDL; the game sees one press.
      if (e.key.repeat) break;
      const KeyCode key = SdlKeyMap::FromKey(e.key.keysym.sym);
      if (key != KeyCode::None) input_.FeedKey(key, down);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || mouseMotionIgnored_) break;
      const float sx = static_cast<float>(pixelWidth_) / windowWidth_;
      const float sy = static_cast<float>(pixelHeight_) / windowHeight_;
      // Movement is scaled like positions but only its vertical sign is flipped: at scale 2, a
      // relative move of (10, 5) becomes (20, -10).
      input_.FeedMouseDelta(Vector2(e.motion.xrel * sx, -e.motion.yrel * sy));
      // A locked cursor has no meaningful position, so only the movement is passed on.
      if (!relativeMouse_) {
        const Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input_.FeedMouseMove(p);
        if (ui) ui->PointerMove(EventSystem::kMousePointerId, p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // SDL counts left 1, middle 2, right 3; the game counts left 0, right 1, middle 2.
      int button = -1;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          button = 0;
          break;
        case SDL_BUTTON_RIGHT:
          button = 1;
          break;
        case SDL_BUTTON_MIDDLE:
          button = 2;
          break;
        case SDL_BUTTON_X1:
          button = 3;
          break;
        case SDL_BUTTON_X2:
          button = 4;
          break;
        default:
          break;
      }
      if (button < 0) break;
      const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // The position goes in before the button, so the press is read at the place where it
      // happened.
      if (!relativeMouse_) input_.FeedMouseMove(p);
      // Relies on the mouse key codes following Mouse0 in the order left, right, middle, X1, X2.
      input_.FeedKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
      // A locked cursor aims the weapon; it does not press UI buttons.
      if (button == 0 && ui && !relativeMouse_) {
        if (down)
          ui->PointerDown(EventSystem::kMousePointerId, p);
        else
          ui->PointerUp(EventSystem::kMousePointerId, p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL marks wheels whose direction the system reverses; negating those gives one sign for
      // both kinds.
      const float y =
          e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      input_.FeedScroll(y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions are fractions of the window, top-left origin.
      const Vector2 p(e.tfinger.x * pixelWidth_, (1.0f - e.tfinger.y) * pixelHeight_);
      if (e.type == SDL_FINGERDOWN) {
        // Only a press may claim a slot; moves and lifts look up the existing one.
        const int id = FingerSlot(e.tfinger.fingerId, true);
        input_.FeedTouch(id, p, true);
        if (ui) ui->PointerDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        const int id = FingerSlot(e.tfinger.fingerId, false);
        if (id < 0) break;
        input_.FeedTouchMove(id, p);
        if (ui) ui->PointerMove(id, p);
      } else {
        const int id = FingerSlot(e.tfinger.fingerId, false);
        if (id < 0) break;
        // The slot is freed for the next finger, while `id` keeps its number for the two calls
        // below.
        fingers_.erase(e.tfinger.fingerId);
        input_.FeedTouch(id, p, false);
        if (ui) ui->PointerUp(id, p);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // When a pad is added, `which` is a device index, but on removal it is an instance id. The
      // map is keyed by instance id so that removal can find the pad.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // A button held while the pad is unplugged must not stay pressed.
        input_.ReleaseAll();
      }
      break;
    // The raw range is -32768 to 32767, so full negative divides to slightly below -1 and is held
    // at -1.
    case SDL_CONTROLLERAXISMOTION:
      // Sticks -1..1 with down positive (the bindings invert the vertical ones); triggers 0..1.
      if (e.caxis.axis < InputSystem::kJoystickAxes)
        input_.FeedJoystickAxis(e.caxis.axis, std::max(-1.0f, e.caxis.value / 32767.0f));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const KeyCode key =
          SdlKeyMap::FromControllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (key != KeyCode::None) input_.FeedKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

// Calls SDL only when a state differs from the last one applied. The states are recorded without a
// window too, so Handle treats a locked cursor the same way there.
void SdlEventPump::ApplyCursorState() {
  const bool locked = input_.cursorLockState() == CursorLockMode::Locked;
  if (locked != relativeMouse_) {
    relativeMouse_ = locked;
    if (window_) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  }
  // Locking hides the cursor even when the game asks for it to be visible.
  const bool shown = input_.cursorVisible() && !locked;
  if (shown != cursorShown_) {
    cursorShown_ = shown;
    if (window_) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  }
  const bool confined = input_.cursorLockState() == CursorLockMode::Confined;
  if (confined != confined_) {
    confined_ = confined;
    if (window_) SDL_SetWindowGrab(window_->handle(), confined ? SDL_TRUE : SDL_FALSE);
  }
}

}  // namespace ghast
