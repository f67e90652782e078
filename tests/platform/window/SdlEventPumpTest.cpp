/*
 * Feeds hand-made SDL events to the event pump and checks what the game sees afterwards: input
 * state, screen size, window requests and UI clicks. The pump passes input on to the world's input
 * system, so the tests send an event, step a frame and then look. No window is opened; the sizes
 * are given by hand. The position checks share one rule: window point (x, y) becomes pixel (2x,
 * 720 - 2y).
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/SdlKeyMap.h"
#include "support/TestWorld.h"

namespace ghast {
namespace {

// A pump without a window on a 640 x 360 window whose drawable is twice as large (a
// high-density display), so both the flip and the scale show.
class SdlEventPumpTest : public ::testing::Test {
 protected:
  // With a null window the sizes are set by hand, the window's first and the drawable's second;
  // their ratio gives the scale of 2.
  SdlEventPumpTest() : pump(tw.world(), nullptr) { pump.SetSizes(640, 360, 1280, 720); }

  InputSystem& input() { return tw->GetOrAddSystem<InputSystem>(); }
  // Steps one frame per event, so a test that needs two inputs in the same frame calls Handle
  // itself.
  void Send(const SDL_Event& e) {
    pump.Handle(e);
    tw.StepFrames(1);
  }
  static SDL_Event Key(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
  }
  // SDL_Event is a union, so the position has to go into the member that matches the type. Motion
  // ignores `button`, and relative motion is left for the test to set.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the upper left, not as
  // points.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  // Declared before the pump, which is built from its world and has to be destroyed first.
  testing::TestWorld tw;
  SdlEventPump pump;
};

TEST_F(SdlEventPumpTest, PositionsBecomeDrawablePixelsFromTheLowerLeft) {
  EXPECT_EQ(Screen::Of(tw.world()).width(), 1280);
  EXPECT_EQ(Screen::Of(tw.world()).height(), 720);
  Send(Mouse(SDL_MOUSEMOTION, 10, 20));
  // 10 x 2 = 20 across, and 720 - 20 x 2 = 680 up.
  EXPECT_EQ(input().mousePosition(), Vector2(20, 680));
  Send(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.25f));
  ASSERT_EQ(input().touchCount(), 1);
  // 0.25 x 1280 = 320 across, and 720 - 0.25 x 720 = 540 up.
  EXPECT_EQ(input().GetTouch(0).position, Vector2(320, 540));
}

TEST_F(SdlEventPumpTest, TheFirstMotionEventDoesNotTurnTheView) {
  // SDL's first motion event (the cursor found over the window) comes with no relative motion.
  SDL_Event first = Mouse(SDL_MOUSEMOTION, 320, 180);
  // The position changes here although the relative motion is zero; a delta worked out from
  // positions would turn the view.
  Send(first);
  EXPECT_EQ(input().mouseDelta(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(input().GetAxis("Mouse Y"), 0.0f);
  // A move of 5 window points right and 3 up is 10 and 6 drawable pixels, counted once.
  SDL_Event move = Mouse(SDL_MOUSEMOTION, 325, 177);
  move.motion.xrel = 5;
  // SDL counts y downwards, so -3 is a move up and arrives as +6.
  move.motion.yrel = -3;
  Send(move);
  EXPECT_EQ(input().mouseDelta(), Vector2(10, 6));
  EXPECT_EQ(input().mousePosition(), Vector2(650, 366));
}

TEST_F(SdlEventPumpTest, WhileABotPlaysTheMouseTurnsNothingButStillClicks) {
  pump.SetMouseMotionIgnored(true);
  SDL_Event move = Mouse(SDL_MOUSEMOTION, 325, 177);
  move.motion.xrel = 40;
  move.motion.yrel = 25;
  // Handled without a frame step, so that the real motion and the bot's delta fall in the same
  // frame. If it counted, the motion would add (80, -50).
  pump.Handle(move);
  input().FeedMouseDelta({3, 0});  // the bot's hand
  tw.StepFrames(1);
  EXPECT_EQ(input().mouseDelta(), Vector2(3, 0));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
  EXPECT_TRUE(input().GetKey(KeyCode::Mouse0));
}

TEST_F(SdlEventPumpTest, FingersAreNumberedFromZeroAndReuseFreedNumbers) {
  Send(Finger(SDL_FINGERDOWN, 5000, 0.1f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 7000, 0.9f, 0.5f));
  EXPECT_EQ(input().GetTouch(0).fingerId, 0);
  EXPECT_EQ(input().GetTouch(1).fingerId, 1);
  // Frees number 0 while finger 7000 keeps number 1.
  Send(Finger(SDL_FINGERUP, 5000, 0.1f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 9000, 0.5f, 0.5f));
  bool sawZeroAgain = false;
  // Searches instead of indexing, so the test does not depend on where the new touch sits in the
  // list. The position tells it from the lifted finger, which also had number 0.
  for (int i = 0; i < input().touchCount(); ++i)
    sawZeroAgain |=
        input().GetTouch(i).fingerId == 0 && input().GetTouch(i).position == Vector2(640, 360);
  EXPECT_TRUE(sawZeroAgain);
  // Motion of a finger that never went down is ignored.
  Send(Finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f));
  // Fingers 7000 and 9000 are the two still down.
  EXPECT_EQ(input().touchCount(), 2);
}

TEST_F(SdlEventPumpTest, KeysAndButtonsArriveAsTheGamesKeyCodes) {
  struct Case {
    SDL_Event event;
    KeyCode key;
  };
  const Case cases[] = {
      {Key(SDLK_w, true), KeyCode::W},
      {Key(SDLK_LSHIFT, true), KeyCode::LeftShift},
      {Key(SDLK_SPACE, true), KeyCode::Space},
      {Key(SDLK_F5, true), KeyCode::F5},
      {Key(SDLK_KP_7, true), KeyCode::Keypad7},
      {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), KeyCode::Mouse1},
      {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE), KeyCode::Mouse2},
  };
  // GetKeyDown holds only in the frame of the press, so it is read right after the one frame that
  // Send steps. Nothing is released between cases, so each one needs a key of its own.
  for (const Case& c : cases) {
    Send(c.event);
    EXPECT_TRUE(input().GetKeyDown(c.key)) << KeyCodeName(c.key);
  }
  EXPECT_EQ(SdlKeyMap::FromControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
            KeyCode::JoystickButton5);
  EXPECT_EQ(SdlKeyMap::FromKey(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(SdlEventPumpTest, RepeatsAreOnePressAndFocusLossReleasesEverything) {
  Send(Key(SDLK_d, true));
  SDL_Event repeat = Key(SDLK_d, true);
  repeat.key.repeat = 1;
  // The repeat lands in a later frame, where the key is still held but must not count as newly
  // pressed.
  Send(repeat);
  EXPECT_FALSE(input().GetKeyDown(KeyCode::D));
  EXPECT_TRUE(input().GetKey(KeyCode::D));
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  // The checks come two frames after the focus loss, so they fix the state by then and not what
  // the first frame reports.
  tw.StepFrames(1);
  EXPECT_FALSE(input().GetKey(KeyCode::D));
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlEventPumpTest, FullscreenTogglesOnF11AndAltEnterOnly) {
  Send(Key(SDLK_F11, true));
  Send(Key(SDLK_RETURN, true, KMOD_LALT));
  Send(Key(SDLK_RETURN, true));
  // F11 and Alt+Enter count once each and Enter alone adds nothing. With no window to look at, the
  // counter shows the outcome.
  EXPECT_EQ(pump.fullscreenToggles(), 2);
}

TEST_F(SdlEventPumpTest, AResizeSetsTheScreenAndCloseEndsThePump) {
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 800;
  resize.window.data2 = 600;
  // The screen takes 800 x 600 as given; with the earlier scale of 2 applied it would read 1600 x
  // 1200.
  Send(resize);
  EXPECT_EQ(Screen::Of(tw.world()).width(), 800);
  EXPECT_EQ(Screen::Of(tw.world()).height(), 600);
  EXPECT_FALSE(pump.closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_TRUE(pump.closeRequested());
}

// A click in the window presses a UI button: the flipped position must land on it.
TEST_F(SdlEventPumpTest, TheMouseAndFingersPressUiButtons) {
  tw->CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& canvas = tw->CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  SceneObject& b = tw->CreateObject("Button", &canvas.transform());
  auto* rt = b.AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 1);  // upper-left corner
  // Anchored to the upper-left corner, the button covers pixels 0 to 200 across and 620 to 720 up.
  rt->sizeDelta = {200, 100};
  rt->SetAnchoredPosition({0, 0});
  b.AddComponent<Image>();
  int clicks = 0;
  b.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Gives the new objects a frame before the first press.
  tw.StepFrames(1);

  // Window (20, 20) is pixel (40, 680): inside the button's 200 x 100 at the top left.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
  Send(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
  EXPECT_EQ(clicks, 1);
  // The same point near the bottom of the window misses it.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 340));
  Send(Mouse(SDL_MOUSEBUTTONUP, 20, 340));
  // The point is pixel (40, 720 - 680) = (40, 40), far below the button's lower edge at 620.
  EXPECT_EQ(clicks, 1);
  // (0.05 x 1280, 720 - 0.05 x 720) is pixel (64, 684), inside the button again.
  Send(Finger(SDL_FINGERDOWN, 42, 0.05f, 0.05f));
  Send(Finger(SDL_FINGERUP, 42, 0.05f, 0.05f));
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace ghast
