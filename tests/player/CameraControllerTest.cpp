#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "kit/fps/Inventory.h"
#include "platform/routines/RoutineHandle.h"
#include "player/TouchCameraInput.h"

namespace ghast::testing {
namespace {

// A first-person camera on its own at the default 60 frames a second, with a weapon camera
// below it. The noise sensor carries the player state the bob follows; there is no player, so
// nothing overwrites it.
class CameraControllerTest : public ::testing::Test {
 protected:
  CameraControllerTest() {
    SceneObject& eye = tw->CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetLocalPosition(Vector3(0.0f, 1.7f, 0.0f));
    eye.AddComponent<Camera>();
    camera = eye.AddComponent<CameraController>();
    camera->MinMaxAngle = Vector2(-80.0f, 80.0f);
    SceneObject& weapon = tw->CreateObject("Weapon Camera", &eye.transform());
    camera->weaponCamera = weapon.AddComponent<Camera>();
    states = tw->CreateObject("States").AddComponent<gc_StateManager>();
  }

  void Walk(const std::vector<BobState>& bobStates, PlayerStates state) {
    camera->_cameraHeadBob.bobStates = bobStates;
    states->currentPlayerState = state;
  }
  Vector3 BobOffset() const { return camera->transform().localPosition() - camera->camPos; }

  TestWorld tw;
  InputSystem& input = InputOf(tw.world());
  CameraController* camera = nullptr;
  gc_StateManager* states = nullptr;
};

TEST_F(CameraControllerTest, MouseTurnsBySensitivityAndTouchByATenthOfIt) {
  tw.StepFrames(1);
  input.FeedMouseDelta(Vector2(10.0f, 0.0f));  // "Mouse X" scales the mouse by 0.1
  tw.StepFrames(1);
  EXPECT_NEAR(camera->yRot, 5.0f, 1e-4f);
  input.FeedMouseDelta(Vector2(0.0f, 10.0f));
  tw.StepFrames(1);
  EXPECT_NEAR(camera->xRot, -5.0f, 1e-4f) << "the mouse up looks up";

  auto* player = tw->CreateObject("Player").AddComponent<GambitFPSController>();
  player->Inputs.usingMobileInputs = true;
  auto* look = tw->CreateObject("TouchLook").AddComponent<TouchCameraInput>();
  look->SetEnabled(false);  // holds the delta given here
  look->InputVector = Vector3(2.0f, 1.0f, 0.0f);
  tw.StepFrames(1);
  EXPECT_NEAR(camera->yRot, 5.5f, 1e-4f);
  EXPECT_NEAR(camera->xRot, -6.0f, 1e-4f);
}

TEST_F(CameraControllerTest, TheLookIsSmoothedWithoutOvershootAndSharedWithTheWeaponCamera) {
  tw.StepFrames(1);
  input.FeedMouseDelta(Vector2(60.0f, 0.0f));
  float last = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    tw.StepFrames(1);
    EXPECT_GE(camera->currentYRot, last);
    EXPECT_LE(camera->currentYRot, 30.0f);
    last = camera->currentYRot;
  }
  EXPECT_NEAR(camera->currentYRot, 30.0f, 0.01f) << "a second is ten smoothing times";
  const Quaternion expected =
      QuaternionFromEuler(Vector3(camera->currentXRot, camera->currentYRot, 0));
  EXPECT_LT(AngleBetween(camera->transform().rotation(), expected), 1e-3f);
  EXPECT_LT(AngleBetween(camera->weaponCamera->transform().rotation(), expected), 1e-3f);
}

TEST_F(CameraControllerTest, PitchLimitsApplyLowerFirst) {
  struct Case {
    const char* label;
    Vector2 limits;
    std::vector<float> mouseY;   // "Mouse Y" of each frame (10 pixels make one unit)
    std::vector<float> targets;  // xRot after each frame
  };
  const Case cases[] = {
      {"(-80, 80) holds the pitch inside", {-80, 80}, {20, 20, -5, -60}, {-80, -80, -55, 80}},
      // Limits the wrong way round, as the component's defaults give them: every target is
      // below 65 or above -65, so at rest the pitch jumps between the two, and a look up from
      // 65 lands below the lower limit and back on it.
      {"the defaults (65, -65)", {65, -65}, {0, 0, 0, 1}, {65, -65, 65, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    camera->MinMaxAngle = c.limits;
    camera->xRot = 0.0f;
    for (std::size_t i = 0; i < c.mouseY.size(); ++i) {
      input.FeedMouseDelta(Vector2(0.0f, c.mouseY[i] * 10.0f));
      tw.StepFrames(1);
      EXPECT_NEAR(camera->xRot, c.targets[i], 1e-3f) << "frame " << i;
    }
  }
  EXPECT_EQ(CameraController().MinMaxAngle, Vector2(65.0f, -65.0f));
}

TEST_F(CameraControllerTest, WalkingBobAdvancesOneCurveSecondPerSecondAndWrapsEveryTwo) {
  Walk({BobState{"Walking"}}, PlayerStates::Walking);
  tw.StepFrames(1);  // first run: rest position, curve length, then the first bob step
  const UniversalBob& bob = camera->_cameraHeadBob;
  EXPECT_FLOAT_EQ(bob.curveTime, 2.0f);
  const float dt = 1.0f / 60.0f;
  EXPECT_NEAR(bob.x, dt, 1e-5f);
  EXPECT_NEAR(bob.y, 3.5f * dt, 1e-5f) << "the vertical phase runs 3.5 times faster";

  tw.StepFrames(29);  // x = 0.5, the curve's top; y = 1.75, half way up from its bottom
  EXPECT_NEAR(bob.x, 0.5f, 1e-4f);
  EXPECT_NEAR(bob.y, 1.75f, 1e-4f);
  EXPECT_NEAR(BobOffset().x, 1.5f * 0.035f, 1e-5f);
  EXPECT_NEAR(BobOffset().y, -0.75f * 0.025f, 1e-4f);
  EXPECT_FLOAT_EQ(BobOffset().z, 0.0f);

  tw.StepFrames(91);  // 121 frames: past 2 s, x has wrapped once
  EXPECT_NEAR(bob.x, dt, 1e-4f);
  EXPECT_NEAR(bob.y, std::fmod(121 * 3.5f * dt, 2.0f), 1e-3f);
}

TEST_F(CameraControllerTest, IdleRunsItsBobTwiceAndKeepsTheSecondAtRateOne) {
  Walk({BobState{"Idle"}, BobState{"Walking"}}, PlayerStates::Idle);
  tw.StepFrames(1);
  const float dt = 1.0f / 60.0f;
  const UniversalBob& bob = camera->_cameraHeadBob;
  EXPECT_NEAR(bob.x, dt + dt / 3.5f, 1e-6f);
  EXPECT_NEAR(bob.y, 3.5f * dt + dt / 3.5f, 1e-6f);
  // The position is the second pass's: the phases as they stand now.
  const BobState& idle = bob.bobStates[0];
  const Vector3 expected(bob.animationCurve.Evaluate(bob.x) * idle.horizontalFactor,
                         bob.animationCurve.Evaluate(bob.y) * idle.verticalFactor, 0.0f);
  EXPECT_LT(glm::length(BobOffset() - expected), 1e-6f);
}

TEST_F(CameraControllerTest, SlowMotionFreezesTheBobWhereItIs) {
  Walk({BobState{"Walking"}}, PlayerStates::Walking);
  tw.StepFrames(20);
  const Vector3 held = camera->transform().localPosition();
  const float x = camera->_cameraHeadBob.x;
  ASSERT_GT(glm::length(held - camera->camPos), 0.01f);
  tw->time().SetTimeScale(0.5f);  // aiming down sights
  tw.StepFrames(20);
  EXPECT_EQ(camera->transform().localPosition(), held);
  EXPECT_FLOAT_EQ(camera->_cameraHeadBob.x, x);
  tw->time().SetTimeScale(1.0f);
  tw.StepFrames(1);
  EXPECT_GT(camera->_cameraHeadBob.x, x);
}

TEST_F(CameraControllerTest, AnOpenInventoryStopsTheLookButNotTheBob) {
  Walk({BobState{"Walking"}}, PlayerStates::Walking);
  auto* inventory = tw->CreateObject("Inventory").AddComponent<Inventory>();
  inventory->inventoryIsOpen = true;
  tw.StepFrames(1);
  const Quaternion before = camera->transform().rotation();
  const float x = camera->_cameraHeadBob.x;
  input.FeedMouseDelta(Vector2(100.0f, 100.0f));
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(camera->yRot, 0.0f);
  EXPECT_EQ(camera->transform().rotation(), before);
  EXPECT_GT(camera->_cameraHeadBob.x, x);
}

TEST_F(CameraControllerTest, OverlappingShakesAddUpInTheSameFrameAndLastOneFrameEach) {
  tw.StepFrames(1);
  // The shakes draw from the world's generator in the order they run; a copy predicts them.
  Random predicted = tw->random();
  camera->StartRoutine(camera->ShakeCamera(0.1f, 2.0f, 0.3f));
  camera->StartRoutine(camera->ShakeCamera(0.1f, 3.0f, 0.3f));
  auto expectShake = [&](const char* when) {
    const Vector3 a = predicted.InsideUnitSphere() * 2.0f;
    const Vector3 b = predicted.InsideUnitSphere() * 3.0f;
    EXPECT_LT(AngleBetween(camera->transform().rotation(), QuaternionFromEuler(a + b)), 1e-3f)
        << when;
  };
  expectShake("started");
  tw.StepFrames(1);
  expectShake("the next frame: the look step reset the turn, then both shakes added theirs");

  // 0.1 s at 0.3 times the frame time: 20 frames in all, the first at the start.
  for (int frame = 2; frame < 20; ++frame) {
    tw.StepFrames(1);
    expectShake("a later frame of both");
  }
  tw.StepFrames(1);
  EXPECT_LT(AngleBetween(camera->transform().rotation(), Quaternion(1, 0, 0, 0)), 1e-4f);
}

}  // namespace
}  // namespace ghast::testing
