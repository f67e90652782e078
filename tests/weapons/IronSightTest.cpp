/*
 * Checks that aiming down the sights slows time, narrows the view and moves the rifle, and that
 * all of it is undone on release or when a reload starts. The cases hold input flags and step by
 * unscaled time, so the slowed game does not stretch the waits.
 */
#include <gtest/gtest.h>

#include "WeaponRig.h"

namespace ghast::testing {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
      << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(WeaponTest, HoldingAimSlowsTheGameAndZoomsInReleasingBringsBothBack) {
  WeaponRig rig(tw.world(), {"templates/Rifle.json"});
  rig.StepUntilInHand(tw);
  Transform& rifle = rig.shooter().transform();
  // Read before the aim moves the rifle, as the place it must return to.
  const Vector3 rest = rifle.localPosition();

  rig.inputs().ironsightInput = true;
  tw.StepSeconds(0.6);
  EXPECT_NEAR(tw->time().timeScale(), 0.5f, 0.02f);
  EXPECT_NEAR(rig.view->fieldOfView, 50.0f, 0.5f);
  ExpectNear(rifle.localPosition(), rig.shooter().ironSightProperties.tweenPosition);
  EXPECT_FALSE(rig.shooter().ironSightProperties.canTween);

  rig.inputs().ironsightInput = false;
  tw.StepSeconds(1.0);
  EXPECT_NEAR(tw->time().timeScale(), 1.0f, 0.02f);
  EXPECT_NEAR(rig.view->fieldOfView, 60.0f, 0.5f);
  ExpectNear(rifle.localPosition(), rest);
  EXPECT_TRUE(rig.shooter().ironSightProperties.canTween);
}

TEST_F(WeaponTest, AimIsRefusedWhileTheInventoryInputIsSetOrAWeaponIsTakenOut) {
  WeaponRig rig(tw.world(), {"templates/Rifle.json"});
  rig.inputs().ironsightInput = true;
  // The level's first weapon is being taken out for the first 0.35 s.
  tw.StepSeconds(0.2);
  // At 0.2 s the weapon is still being taken out, so this alone refuses the aim.
  ASSERT_TRUE(rig.ammo->isEquipping);
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(rig.view->fieldOfView, 60.0f);

  rig.inputs().inventoryInput = true;
  // By the end of this second the weapon is out, which leaves the inventory flag as the reason for
  // refusal.
  tw.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(rig.view->fieldOfView, 60.0f);

  rig.inputs().inventoryInput = false;
  // The aim flag has been set since the start, so clearing the inventory flag is enough to begin
  // aiming.
  tw.StepSeconds(0.6);
  EXPECT_LT(tw->time().timeScale(), 0.55f);
}

TEST_F(WeaponTest, AReloadStartedWhileAimedRunsTheAimOut) {
  WeaponRig rig(tw.world(), {"templates/Rifle.json"});
  rig.record().currentAmmo = 10;
  rig.StepUntilInHand(tw);
  rig.inputs().ironsightInput = true;
  tw.StepSeconds(0.6);
  ASSERT_LT(tw->time().timeScale(), 0.55f);

  rig.inputs().reloadInput = true;
  // The aim flag stays set here, so it is the reload that brings time and view back.
  tw.StepSeconds(0.6);
  EXPECT_TRUE(rig.ammo->isReloading);
  EXPECT_NEAR(tw->time().timeScale(), 1.0f, 0.02f);
  EXPECT_NEAR(rig.view->fieldOfView, 60.0f, 0.5f);
}

}  // namespace
}  // namespace ghast::testing
