/*
 * Checks how keyboard, gamepad, on-screen buttons and touch drags become the flags and vectors the
 * player controller reads. The desktop tests map a standalone input record by hand after a frame
 * has delivered the fed input. The button and touch tests let components run in the world instead,
 * and look at the live controller's record or at the component's own vector. Flags carry over
 * between mappings, so the tests that loop over cases release their keys or start from a fresh
 * record.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "core/GlobalDefines.h"
#include "kit/fps/JoystickInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "player/ButtonInput.h"
#include "player/GambitFPSInputs.h"
#include "player/TouchCameraInput.h"

namespace ghast::testing {
namespace {

// The desktop mapping on the game's own bindings (content/input.json), the record on its own:
// each test steps a frame for the fed input to land, then maps it as the controller would.
class DesktopMappingTest : public ::testing::Test {
 protected:
  void Map() {
    tw.StepFrames(1);
    inputs.HandleInputs();
  }

  TestWorld tw;
  // A reference into the world above, so tw has to be declared, and therefore built, first.
  InputSystem& input = InputOf(tw.world());
  GambitFPSInputs inputs;
};

TEST_F(DesktopMappingTest, MovementLongerThanOneIsNormalised) {
  struct Case {
    Vector2 stick;
    Vector2 expected;
  };
  // A full diagonal (1, 1) has length 1.414 and is scaled to (0.707, 0.707), while (0.3, 0.4) has
  // length 0.5 and passes unchanged.
  const float d = std::sqrt(0.5f);
  // The gamepad stick feeds "Horizontal" and "Vertical" (its y axis inverted).
  for (const Case& c : {Case{{1.0f, 1.0f}, {d, d}}, Case{{-1.0f, 1.0f}, {-d, d}},
                        Case{{0.3f, 0.4f}, {0.3f, 0.4f}}, Case{{1.0f, 0.0f}, {1.0f, 0.0f}}}) {
    input.FeedJoystickAxis(0, c.stick.x);
    input.FeedJoystickAxis(1, -c.stick.y);
    Map();
    EXPECT_NEAR(inputs.inputVector.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
    EXPECT_NEAR(inputs.inputVector.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    // The separate horizontal value stays as fed: 1.0 for the diagonal, although inputVector.x is
    // 0.707.
    EXPECT_FLOAT_EQ(inputs.horizontal, c.stick.x);
  }
}

TEST_F(DesktopMappingTest, TouchModeTakesTheStickAndLeavesEveryOtherFlagAlone) {
  // The stick is not handed to the record, so the mapping has to find it by itself. Its x and z
  // become the x and y of the movement.
  auto* stick = tw->CreateObject("Stick").AddComponent<JoystickInput>();
  stick->InputVector = Vector3(0.3f, 0.0f, -0.4f);
  inputs.usingMobileInputs = true;
  inputs.runInput = true;  // set by the on-screen Run toggle
  // Desktop input that touch mode has to ignore. If the axis were read, inputVector.x would be 1.0
  // and not 0.3.
  input.FeedKey(KeyCode::Space, true);
  input.FeedKey(KeyCode::Mouse0, true);
  input.FeedJoystickAxis(0, 1.0f);
  Map();
  EXPECT_FLOAT_EQ(inputs.inputVector.x, 0.3f);
  EXPECT_FLOAT_EQ(inputs.inputVector.y, -0.4f);
  EXPECT_TRUE(inputs.runInput);
  EXPECT_FALSE(inputs.jumpInput);
  EXPECT_FALSE(inputs.shootInput);
}

TEST_F(DesktopMappingTest, AJumpPressIsKeptUntilConsumed) {
  struct Case {
    const char* label;
    std::string jumpButton;
    KeyCode jumpKey;
  };
  // Any non-empty button name selects the button "Jump" (space), whatever it says.
  for (const Case& c : {Case{"key", "", KeyCode::Space}, Case{"button", "Leap", KeyCode::None}}) {
    SCOPED_TRACE(c.label);
    // A fresh record for each case, so a jump kept from the previous one cannot make this one
    // pass.
    inputs = GambitFPSInputs();
    inputs.jumpButton = c.jumpButton;
    inputs.jumpKey = c.jumpKey;
    input.FeedKey(KeyCode::Space, true);
    Map();
    EXPECT_TRUE(inputs.jumpInput);
    input.FeedKey(KeyCode::Space, false);
    // Two mappings with the key up: the flag is set by a press and is not cleared by the release,
    // so a press between two jump checks is not lost.
    Map();
    Map();
    EXPECT_TRUE(inputs.jumpInput) << "not consumed yet";
    inputs.jumpInput = false;  // the controller's jump
    Map();
    EXPECT_FALSE(inputs.jumpInput) << "no new press";
  }
}

// The wheel is consulted for the next weapon when neither the next key nor last frame's previous
// flag is set. That is why the Q key with the wheel sets both flags: when next is decided, the
// previous flag still holds false from the frame before. Any non-zero wheel value counts, so
// scrolling down also selects next.
TEST_F(DesktopMappingTest, WeaponSwitchFallsBackToTheAxesOnlyWhenNothingIsHeld) {
  struct Case {
    const char* label;
    bool previousLastFrame;
    KeyCode held;
    float wheel;  // "NextWeapon" reads the scroll wheel
    bool next;
    bool previous;
  };
  const Case cases[] = {
      {"wheel alone", false, KeyCode::None, 0.3f, true, false},
      {"wheel down", false, KeyCode::None, -0.3f, true, false},
      {"previous held last frame", true, KeyCode::None, 0.3f, false, false},
      {"next key", false, KeyCode::E, 0.0f, true, false},
      {"previous key", false, KeyCode::Q, 0.0f, false, true},
      {"previous key and wheel", false, KeyCode::Q, 0.3f, true, true},
      {"nothing", false, KeyCode::None, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.held != KeyCode::None) input.FeedKey(c.held, true);
    if (c.wheel != 0.0f) input.FeedScroll(c.wheel);
    tw.StepFrames(1);
    // Set after the frame and just before the mapping, since it stands for the value left by the
    // last mapping.
    inputs.previousWeaponInput = c.previousLastFrame;
    inputs.HandleInputs();
    EXPECT_EQ(inputs.nextWeaponInput, c.next);
    EXPECT_EQ(inputs.previousWeaponInput, c.previous);
    if (c.held != KeyCode::None) input.FeedKey(c.held, false);
    // Lets the key release and the wheel's return to zero land, otherwise the next case would
    // start with this one's input.
    tw.StepFrames(1);
  }
}

TEST_F(DesktopMappingTest, HoldingTheInventoryFreesTheCursorAndReleasingRestoresIt) {
  auto* camera = tw->CreateObject("Camera").AddComponent<CameraController>();
  // Asks for a hidden cursor, so the first mapping confines and hides it and the release of Tab
  // has a state to go back to.
  camera->hideCursor = true;
  inputs.camController = camera;
  Map();
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Confined);
  EXPECT_FALSE(input.cursorVisible());
  input.FeedKey(KeyCode::Tab, true);
  Map();
  EXPECT_TRUE(inputs.inventoryInput);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());
  input.FeedKey(KeyCode::Tab, false);
  Map();
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Confined);
  EXPECT_FALSE(input.cursorVisible());
}

TEST_F(DesktopMappingTest, HeldActionsFollowTheirButtonsOrKeys) {
  // Run goes through a button name and crouch through a key, so both ways of binding are covered.
  // The other rows rely on the record's defaults.
  inputs.runButton = "Run";
  inputs.crouchKey = KeyCode::C;
  struct Case {
    KeyCode key;
    // A pointer to member lets one loop check a different flag for each key.
    bool GambitFPSInputs::*flag;
  };
  const Case cases[] = {
      {KeyCode::LeftShift, &GambitFPSInputs::runInput},
      {KeyCode::C, &GambitFPSInputs::crouchInput},
      {KeyCode::Mouse1, &GambitFPSInputs::ironsightInput},
      {KeyCode::Mouse0, &GambitFPSInputs::shootInput},
      {KeyCode::R, &GambitFPSInputs::reloadInput},
      {KeyCode::F, &GambitFPSInputs::interactionInput},
      {KeyCode::Escape, &GambitFPSInputs::pauseInput},
      {KeyCode::G, &GambitFPSInputs::throwItemInput},
      {KeyCode::KeypadMinus, &GambitFPSInputs::zoomOutInput},
      {KeyCode::KeypadPlus, &GambitFPSInputs::zoomInInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyCodeName(c.key));
    input.FeedKey(c.key, true);
    Map();
    EXPECT_TRUE(inputs.*c.flag);
    // The release has to clear the flag in one mapping, unlike the jump flag, which waits to be
    // consumed.
    input.FeedKey(c.key, false);
    Map();
    EXPECT_FALSE(inputs.*c.flag);
  }
}

// The on-screen buttons, each driving the record of the live controller.
class ButtonInputTest : public ::testing::Test {
 protected:
  // The type is assigned after the component is added but before any frame runs, so the button's
  // first run already sees it. Callers must step a frame before pressing.
  ButtonInput* MakeButton(ButtonType type, bool withImage = true) {
    SceneObject& object = tw->CreateObject("Button");
    if (withImage) object.AddComponent<Image>();
    auto* button = object.AddComponent<ButtonInput>();
    button->_ButtonType = type;
    return button;
  }
  // Needs a button made with an image, as the component is dereferenced without a check.
  float Alpha(const ButtonInput& button) {
    return button.sceneObject().GetComponent<Image>()->color.a;
  }
  void Press(ButtonInput& button) { button.OnPointerDown(pointer); }
  void Release(ButtonInput& button) { button.OnPointerUp(pointer); }

  TestWorld tw;
  // Created together with the fixture, so the controller exists before any button runs for the
  // first time.
  GambitFPSController* controller = tw->CreateObject("Player").AddComponent<GambitFPSController>();
  PointerEventData pointer{nullptr, 0};
};

TEST_F(ButtonInputTest, HoldButtonsFollowTheFingerAndToggleButtonsFlipOnPress) {
  struct Case {
    ButtonType type;
    bool GambitFPSInputs::*flag;
    bool toggle;
  };
  const Case cases[] = {
      {ButtonType::Run, &GambitFPSInputs::runInput, true},
      {ButtonType::Crouch, &GambitFPSInputs::crouchInput, true},
      {ButtonType::Jump, &GambitFPSInputs::jumpInput, false},
      {ButtonType::Shoot, &GambitFPSInputs::shootInput, false},
      {ButtonType::Reload, &GambitFPSInputs::reloadInput, false},
      {ButtonType::Ironsight, &GambitFPSInputs::ironsightInput, true},
      {ButtonType::Inventory, &GambitFPSInputs::inventoryInput, true},
      {ButtonType::PreviousWeapon, &GambitFPSInputs::previousWeaponInput, false},
      {ButtonType::NextWeapon, &GambitFPSInputs::nextWeaponInput, false},
      {ButtonType::ZoomIn, &GambitFPSInputs::zoomInInput, false},
      {ButtonType::ZoomOut, &GambitFPSInputs::zoomOutInput, false},
      {ButtonType::Pause, &GambitFPSInputs::pauseInput, false},
      {ButtonType::Interact, &GambitFPSInputs::interactionInput, false},
      {ButtonType::Throw, &GambitFPSInputs::throwItemInput, false},
  };
  std::vector<ButtonInput*> buttons;
  for (const Case& c : cases) buttons.push_back(MakeButton(c.type));
  tw.StepFrames(1);
  // No test code sets this: the buttons' first frame is enough to put the controller in touch
  // mode.
  EXPECT_TRUE(controller->Inputs.usingMobileInputs);

  GambitFPSInputs& inputs = controller->Inputs;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ButtonInput& button = *buttons[i];
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_FLOAT_EQ(Alpha(button), 0.5f) << "released look when it first runs";
    Press(button);
    EXPECT_TRUE(inputs.*c.flag);
    EXPECT_FLOAT_EQ(Alpha(button), 1.0f);
    Release(button);
    // A hold button is back to false here, while a toggle keeps the true it got from the press.
    EXPECT_EQ(inputs.*c.flag, c.toggle) << "a toggle ignores the release";
    EXPECT_FLOAT_EQ(Alpha(button), c.toggle ? 1.0f : 0.5f);
    // The second press turns the toggle off. For Run the flag goes true, true, false, false over
    // press, release, press, release, and the alpha follows it from 1.0 back to 0.5.
    if (c.toggle) {
      Press(button);
      Release(button);
      EXPECT_FALSE(inputs.*c.flag);
      EXPECT_FLOAT_EQ(Alpha(button), 0.5f);
    }
  }
}

// The image is optional and affects the look alone, so the flag has to follow the finger without
// one.
TEST_F(ButtonInputTest, AButtonWithoutAnImageStillDrivesItsFlag) {
  ButtonInput* shoot = MakeButton(ButtonType::Shoot, false);
  tw.StepFrames(1);
  Press(*shoot);
  EXPECT_TRUE(controller->Inputs.shootInput);
  Release(*shoot);
  EXPECT_FALSE(controller->Inputs.shootInput);
}

// Touch look on the default 1280-pixel-wide screen: the right half starts past x = 640.
class TouchLookTest : public ::testing::Test {
 protected:
  // Steps one frame so the component's first run, where it reads the sensitivity setting, is over
  // when the caller gets it.
  TouchCameraInput* MakeLook() {
    auto* look = tw->CreateObject("TouchLook").AddComponent<TouchCameraInput>();
    tw.StepFrames(1);
    return look;
  }

  TestWorld tw;
  InputSystem& input = InputOf(tw.world());
};

// A drag turns about the other axis: horizontal movement goes into y and vertical into x, so (12,
// -4) is expected as (-4, 12, 0).
TEST_F(TouchLookTest, OnlyTheFirstFingerOnTheRightHalfLooks) {
  struct Case {
    const char* label;
    Vector2 finger0;      // where finger 0 goes down and stays
    Vector2 finger0Move;  // its movement in the next frame
    bool secondOnRight;   // finger 1 drags on the right half
    Vector3 expected;
  };
  const Case cases[] = {
      {"right half", {900, 300}, {12, -4}, false, {-4, 12, 0}},
      {"exactly half the width", {640, 300}, {0, 10}, false, {0, 0, 0}},
      {"one pixel past half", {641, 300}, {0, 10}, false, {10, 0, 0}},
      {"left half", {200, 300}, {12, -4}, false, {0, 0, 0}},
      {"stick on the left, second finger on the right", {200, 300}, {3, 3}, true, {0, 0, 0}},
  };
  TouchCameraInput* look = MakeLook();
  EXPECT_EQ(TouchCameraInput::Instance.get(), look);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The touch goes down one frame before it moves, so the movement in the next frame is exactly
    // finger0Move.
    input.FeedTouch(0, c.finger0, true);
    if (c.secondOnRight) input.FeedTouch(1, {1000, 300}, true);
    tw.StepFrames(1);
    input.FeedTouchMove(0, c.finger0 + c.finger0Move);
    if (c.secondOnRight) input.FeedTouchMove(1, {1040, 340});
    tw.StepFrames(1);
    EXPECT_EQ(look->InputVector, c.expected);
    tw.StepFrames(1);
    EXPECT_EQ(look->InputVector, Vector3(0.0f)) << "a held finger that does not move";
    // Lifted where it was last moved to, so the release adds no movement. The two frames after it
    // let the touch end before the next case begins.
    input.FeedTouch(0, c.finger0 + c.finger0Move, false);
    if (c.secondOnRight) input.FeedTouch(1, {1040, 340}, false);
    tw.StepFrames(2);
  }
}

TEST_F(TouchLookTest, TheSensitivitySettingScalesTheDragAndDefaultsToOne) {
  EXPECT_FLOAT_EQ(MakeLook()->touchSensitivity, 1.0f);
  // Stored before the second component is made, because the setting is read when a component first
  // runs. The first one was made with nothing stored and got 1.
  tw->prefs().SetFloat(GlobalDefines::KEY_SENSITIVITY, 2.5f);
  TouchCameraInput* look = MakeLook();
  EXPECT_FLOAT_EQ(look->touchSensitivity, 2.5f);
  input.FeedTouch(0, {900, 300}, true);
  tw.StepFrames(1);
  input.FeedTouchMove(0, {904, 302});
  tw.StepFrames(1);
  // The finger moved by (4, 2). Times 2.5 that is (10, 5), and with the axes exchanged it becomes
  // (5, 10).
  EXPECT_EQ(look->InputVector, Vector3(5.0f, 10.0f, 0.0f));
}

TEST_F(TouchLookTest, FirstRunSwitchesThePlayerToTouchMode) {
  // The player has to exist before the look component's first frame, which is when the switch to
  // touch mode happens.
  auto* controller = tw->CreateObject("Player").AddComponent<GambitFPSController>();
  MakeLook();
  EXPECT_TRUE(controller->Inputs.usingMobileInputs);
}

}  // namespace
}  // namespace ghast::testing
