/*
 * Drives the HUD's health bars, its fade and the death camera, frame by frame, in a simulated
 * world. Each HUD test calls the display directly, advances time by whole frames or seconds, then
 * compares the two fill amounts or the group alphas with the expected timing. The last test leaves
 * the HUD aside and runs the death routine on a camera parented to a turned player. Because time
 * passes just when a test steps it, values read straight after a call show what the call did at
 * once.
 */
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "platform/routines/RoutineHandle.h"
#include "player/DeathGambit.h"

namespace ghast::testing {
namespace {

// The level's HUD from its template, at 60 frames a second, with no player: the tests call the
// display as the controller does.
class HealthDisplayTest : public ::testing::Test {
 protected:
  HealthDisplayTest() : hud(MakeHud(tw.world())) {}

  float Health() const { return hud->HealthSlider->fillAmount(); }
  float Damage() const { return hud->DamageSlider->fillAmount(); }
  // Bars filled for a full health of 100.
  void SetUpFull() {
    // Waits 3.6 seconds, the sum of the 0.5, 1.5 and 1.6 stepped in the first test, after which
    // both bars agree above 0.999.
    hud->Initialize(100, 100);
    tw.StepSeconds(3.6);
  }
  CanvasGroup* Group(const char* name) { return tw->Find(name)->GetComponent<CanvasGroup>(); }

  // Must stay declared before hud: members are built in declaration order, and hud is made from
  // this world.
  TestWorld tw;
  gc_PlayerHealthManager* hud;
};

TEST_F(HealthDisplayTest, TheBarsStartEmptyAndFillAfterHalfASecond) {
  ASSERT_TRUE(hud);
  EXPECT_EQ(gc_PlayerHealthManager::Instance.get(), hud);
  // Fills the bar first, so that the zero read below proves Initialize emptied it.
  hud->HealthSlider->SetFillAmount(1.0f);
  hud->Initialize(100, 100);
  EXPECT_FLOAT_EQ(Health(), 0.0f);
  EXPECT_FLOAT_EQ(Damage(), 0.0f);
  tw.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(Health(), 0.0f);
  tw.StepSeconds(1.5);
  EXPECT_GT(Health(), 0.9f);
  EXPECT_FLOAT_EQ(Damage(), 0.0f) << "the damage bar joins at the end";
  tw.StepSeconds(1.6);
  EXPECT_GT(Health(), 0.999f);
  EXPECT_FLOAT_EQ(Damage(), Health());
}

TEST_F(HealthDisplayTest, AHitDropsTheHealthBarAndTheDamageBarTrailsIt) {
  SetUpFull();
  hud->LerpSliders(80);
  EXPECT_EQ(hud->currentHealth, 80);
  // Six frames are 0.1 s, the time the health bar takes to drop; the damage bar may not move in
  // any of them.
  for (int frame = 0; frame < 6; ++frame) {
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(Damage(), 1.0f) << "frame " << frame;
  }
  EXPECT_NEAR(Health(), 0.8f, 0.01f) << "within 0.1 s";
  tw.StepFrames(12);
  EXPECT_NEAR(Damage(), 0.8f, 0.01f) << "within the following 0.2 s";
  EXPECT_GE(Damage(), Health());
}

TEST_F(HealthDisplayTest, QuickHitsEndOnTheLastValueWithTheDamageBarBehind) {
  SetUpFull();
  hud->LerpSliders(80);
  // The second hit arrives halfway through the first hit's 0.1 s drop, so the two blends overlap.
  tw.StepFrames(3);  // 0.05 s
  hud->LerpSliders(60);
  for (int frame = 0; frame < 30; ++frame) {
    tw.StepFrames(1);
    // The small slack absorbs rounding once both bars have met at the same value.
    EXPECT_GE(Damage() + 1e-6f, Health()) << "frame " << frame;
  }
  EXPECT_NEAR(Health(), 0.6f, 0.01f);
  EXPECT_NEAR(Damage(), 0.6f, 0.02f);
}

TEST_F(HealthDisplayTest, TheHudFadeAdvancesOneGroupPerFrame) {
  struct Case {
    const char* label;
    bool mobileControls;
    std::vector<const char*> groups;
  };
  const Case cases[] = {
      {"desktop: no mobile controls", false, {"HUD", "Crosshair", "ScreenVignett"}},
      {"touch", true, {"HUD", "Crosshair", "ScreenVignett", "Mobile Controls Rig"}},
  };
  Transform* controls = hud->transform().Find("Mobile Controls Rig");
  ASSERT_TRUE(controls);
  SceneObject* rig = &controls->sceneObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rig->SetActive(c.mobileControls);
    std::vector<CanvasGroup*> groups;
    for (const char* name : c.groups) {
      groups.push_back(Group(name));
      groups.back()->alpha = 1.0f;
    }
    const std::size_t n = groups.size();
    hud->DisableUI();
    // Step k blends group k mod n at factor k times the frame time; step 0 (at the call) moves
    // nothing.
    int steps = 0;
    for (int k = 1; k <= 70; ++k) {
      // The alphas are copied before the frame so that the group it moved can be told from the
      // rest.
      std::vector<float> before;
      for (CanvasGroup* g : groups) before.push_back(g->alpha);
      tw.StepFrames(1);
      bool anyChanged = false;
      for (std::size_t i = 0; i < n; ++i) {
        const bool changed = groups[i]->alpha != before[i];
        anyChanged = anyChanged || changed;
        if (changed) {
          // With three groups, step 4 gives 4 % 3 = 1, so Crosshair alone may change.
          EXPECT_EQ(i, k % n) << "step " << k;
        }
      }
      // Keeps the last step that moved anything. The loop's 70 steps run past the largest allowed
      // end, 64 for four groups, so an overlong fade is noticed.
      if (anyChanged) steps = k;
    }
    // The time is tested after each round of the list, so the fade ends within a round of 1 s.
    EXPECT_GE(steps, 59);
    EXPECT_LE(steps, 60 + static_cast<int>(n)) << "about one second whatever the number of groups";
    for (CanvasGroup* g : groups) EXPECT_LT(g->alpha, 0.05f);

    hud->EnableUI();
    tw.StepSeconds(1.2);
    for (CanvasGroup* g : groups) EXPECT_GT(g->alpha, 0.9f);
  }
}

TEST_F(HealthDisplayTest, TheDeathCameraEndsOnItsPoseRolledBy30Degrees) {
  SceneObject& player = tw->CreateObject("Player");
  player.transform().SetEulerAngles(Vector3(0.0f, 40.0f, 0.0f));
  SceneObject& eye = tw->CreateObject("Main Camera", &player.transform());
  eye.transform().SetLocalPosition(Vector3(0.0f, 1.7f, 0.0f));
  // The odd starting pitch and yaw show that the final pose does not depend on where the camera
  // was looking.
  eye.transform().SetLocalEulerAngles(Vector3(10.0f, 200.0f, 0.0f));
  auto* owner = player.AddComponent<Behaviour>();

  DeathGambit death;
  death.cameraPositionOffset = Vector3(0.0f, 0.4f, -0.2f);
  owner->StartRoutine(death.DeathGambitRoutine(&eye.transform()));
  EXPECT_TRUE(death.insideRoutine);
  tw.StepSeconds(1.0);
  EXPECT_TRUE(death.insideRoutine);
  tw.StepSeconds(1.05);
  EXPECT_FALSE(death.insideRoutine);
  EXPECT_LT(glm::length(eye.transform().localPosition() - death.cameraPositionOffset), 1e-3f);
  EXPECT_LT(AngleBetween(eye.transform().localRotation(), QuaternionFromEuler(Vector3(0, 0, 30))),
            0.05f);
  // Rolled about the view direction: the camera's right leans 30 degrees from the level.
  const Vector3 right = eye.transform().right();
  // The height of a unit vector is the sine of its tilt, so 30 degrees gives 0.5. The player's 40
  // degree yaw is about the vertical and does not alter it.
  EXPECT_NEAR(glm::degrees(std::asin(right.y)), 30.0f, 0.05f);
}

}  // namespace
}  // namespace ghast::testing
