/*
 * Feeds raw device events to the input system and checks what the game reads back. Fed events show
 * up at the next step of the world, so a test feeds, steps and then reads; key edges, mouse motion
 * and touch phases describe that one frame. Most tests share the fixture's setup, while the mouse
 * motion cases build their own world. The last tests cover unknown names and bindings that are
 * refused.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(tw->GetOrAddSystem<InputSystem>()) {}
  // Declared before input, because members are initialised in declaration order and input is
  // fetched from this world.
  TestWorld tw;
  InputSystem& input;
};

TEST_F(InputTest, TheGameBindingsLoad) {
  EXPECT_TRUE(input.HasAxis("Horizontal"));
  for (const char* name : {"Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Fire", "Jump",
                           "Ironsight", "Reload", "NextWeapon", "PreviousWeapon", "Inventory",
                           "Interaction", "Pause", "ThrowItem"})
    EXPECT_TRUE(input.HasAxis(name)) << name;
  // The test makes no load call of its own, so the bindings must have come in with the system, and
  // without a complaint.
  EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0u);
}

// The press is followed over four frames: down and held, held alone, up and no longer held, then
// neither. Jump is read alongside Space to show that a bound button goes through the same states.
TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
  input.FeedKey(KeyCode::Space, true);
  tw.StepFrames(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  tw.StepFrames(1);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetButton("Jump"));
  input.FeedKey(KeyCode::Space, false);
  tw.StepFrames(1);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetButton("Jump"));
  tw.StepFrames(1);
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
}

// Both events arrive before the step, so comparing the key's state at the two frame ends would
// miss the tap. Down and up are reported together while the button reads as not held.
TEST_F(InputTest, APressAndReleaseWithinOneFrameIsStillSeen) {
  input.FeedKey(KeyCode::R, true);
  input.FeedKey(KeyCode::R, false);
  tw.StepFrames(1);
  EXPECT_TRUE(input.GetButtonDown("Reload"));
  EXPECT_TRUE(input.GetButtonUp("Reload"));
  EXPECT_FALSE(input.GetButton("Reload"));
}

TEST_F(InputTest, KeyAxesRampAndSnap) {
  input.FeedKey(KeyCode::D, true);
  tw.StepFrames(1);  // 1/60 s at 3 units a second
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.05f, 1e-4f);
  // The raw value skips the ramp and is at its full 1 in the first frame.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // At 0.05 a frame the ramp needs 20 frames; 30 more would overshoot to 1.55, so this also checks
  // the clamp at 1.
  tw.StepFrames(30);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // The opposite key snaps through zero instead of easing across it.
  input.FeedKey(KeyCode::D, false);
  input.FeedKey(KeyCode::A, true);
  tw.StepFrames(1);
  // One step from zero. Without the snap the axis would have eased down from 1 to about 0.95.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);
  input.FeedKey(KeyCode::A, false);
  tw.StepFrames(60);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseAndStickAxes) {
  input.FeedMouseMove({100, 100});
  tw.StepFrames(1);
  input.FeedMouseMove({130, 90});
  tw.StepFrames(1);
  // The first position just places the cursor. The second is (30, -10) away from it, and a tenth
  // of that gives 3 and -1.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
  // A frame without a mouse report reads 0, so the axis gives motion per frame and doesn't hold
  // its last value.
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  input.FeedJoystickAxis(0, 0.1f);  // inside the dead zone
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // Beyond the dead zone the stick's value comes through as it is, at once and without the ramp
  // that keys have.
  input.FeedJoystickAxis(0, -0.6f);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.6f);
  input.FeedScroll(0.3f);
  tw.StepFrames(1);
  EXPECT_NE(input.GetAxis("NextWeapon"), 0.0f);
}

// One frame of mouse reports: positions (FeedMouseMove) and the device's own motion
// (FeedMouseDelta), as a window or a script sends them.
struct MouseFrame {
  std::vector<Vector2> positions;
  std::vector<Vector2> deltas;
};

struct MouseCase {
  const char* name;
  std::vector<MouseFrame> frames;
  Vector2 lastMotion;  // mouseDelta() after the last frame
};

class MouseMotionTest : public ::testing::TestWithParam<MouseCase> {};

// Feeds a frame's positions before its motions, then steps once. The result is read right after
// the last step because motion belongs to a single frame.
TEST_P(MouseMotionTest, EachMoveCountsOnce) {
  const MouseCase& c = GetParam();
  TestWorld tw;
  InputSystem& input = tw->GetOrAddSystem<InputSystem>();
  for (const MouseFrame& frame : c.frames) {
    for (const Vector2& p : frame.positions) input.FeedMouseMove(p);
    for (const Vector2& d : frame.deltas) input.FeedMouseDelta(d);
    tw.StepFrames(1);
  }
  // In the script case the last frame moves from (640, 360) by way of (650, 340) to (660, 330),
  // which adds up to (20, -30).
  EXPECT_EQ(input.mouseDelta(), c.lastMotion);
  // The axis is a tenth of the motion, so -30 reads as -3.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), c.lastMotion.y * 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseMotionTest,
    ::testing::Values(
        // The window's first motion event finds the cursor in the middle of the window; read as
        // a move from (0, 0) it turned the first-person view to look straight up.
        MouseCase{"TheFirstPositionOnlyPlacesTheCursor", {{{{640, 360}}, {{0, 0}}}}, {0, 0}},
        MouseCase{"FirstPositionFromAScript", {{{{640, 360}}, {}}}, {0, 0}},
        MouseCase{"AScriptMovesByThePositionsDifference",
                  {{{{640, 360}}, {}}, {{{650, 340}, {660, 330}}, {}}},
                  {20, -30}},
        // The window sends both for one move; counted twice the look would be twice as fast.
        MouseCase{"AWindowReportsPositionAndMotionForOneMove",
                  {{{{640, 360}}, {{0, 0}}}, {{{650, 355}}, {{10, -5}}}},
                  {10, -5}},
        MouseCase{"TheBotsMotionAloneWithoutAnyPosition", {{{}, {{4, 2}, {6, 1}}}}, {10, 3}},
        MouseCase{"NothingReportedIsNoMotion", {{{{640, 360}}, {}}, {{}, {}}}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, TouchPhasesAndDeltas) {
  input.FeedTouch(0, {900, 300}, true);
  tw.StepFrames(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.FeedTouchMove(0, {910, 305});
  tw.StepFrames(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 5));
  tw.StepFrames(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));
  input.FeedTouch(1, {100, 100}, true);
  input.FeedTouch(0, {910, 305}, false);
  tw.StepFrames(1);
  // A finger that has lifted stays in the list for the frame that reports it as Ended, so both
  // fingers count here.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  tw.StepFrames(1);
  ASSERT_EQ(input.touchCount(), 1);
  // Finger 1 has moved down to index 0. The index is a place in this frame's list; fingerId is
  // what follows a touch from frame to frame.
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

// A touch has one phase per frame, so unlike a key it can't report its start and end together. The
// end waits for the second frame, and the touch is gone in the third.
TEST_F(InputTest, AQuickTapBeginsAndEndsOnConsecutiveFrames) {
  input.FeedTouch(0, {10, 10}, true);
  input.FeedTouch(0, {10, 10}, false);
  tw.StepFrames(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  tw.StepFrames(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  tw.StepFrames(1);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TheMouseCanActAsAFinger) {
  input.SetMouseActsAsFinger(true);
  input.FeedMouseMove({50, 60});
  input.FeedKey(KeyCode::Mouse0, true);
  tw.StepFrames(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(50, 60));
  // The button is still held, so the cursor's move from x 50 to 70 becomes the finger's.
  input.FeedMouseMove({70, 60});
  tw.StepFrames(1);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(20, 0));
}

// Two reads of the same unknown name, one as an axis and one as a button, must leave a single
// warning between them.
TEST_F(InputTest, UnknownNamesReadZeroAndWarnOnce) {
  EXPECT_FLOAT_EQ(Input::GetAxis("Nonexistent"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Nonexistent"));
  EXPECT_EQ(tw.log().CountText("input axis or button 'Nonexistent' is not bound; it reads 0"), 1u);
}

TEST_F(InputTest, MalformedBindingsAreRefusedWithTheirPath) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({})", "/axes: expected a list of axes"},
      {R"({"axes": [{"type": "keys"}]})", "/axes/0/name: expected a non-empty text"},
      {R"({"axes": [{"name": "A", "type": "wheel"}]})", "/axes/0/type: unknown axis type"},
      {R"({"axes": [{"name": "A", "positive": "hyperspace"}]})", "/axes/0/positive: unknown key"},
      {R"({"axes": [{"name": "A", "type": "mouse", "axis": 7}]})", "/axes/0/axis: out of range"},
      {R"({"axes": [{"name": "A", "gravity": "fast"}]})", "/axes/0/gravity: expected a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(input.LoadBindings(nlohmann::json::parse(c.json), &error)) << c.json;
    // Searching backwards from position 0 can match just at the start, so this is a prefix test
    // and the message may go on after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_TRUE(input.HasAxis("Horizontal"));  // the old bindings stay
}

}  // namespace
}  // namespace ghast::testing
