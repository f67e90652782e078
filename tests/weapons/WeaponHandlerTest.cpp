/*
 * Drives a player with a rifle and a launcher through weapon changes, shots and death, and checks
 * what the weapon handler, the ammunition manager and the noise sensor then report. Input is given
 * by setting flags in the rig's input record, which take effect as frames are stepped. Each test
 * first steps until the rifle is in hand, because taking out the first weapon is a change like any
 * other.
 */
#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "platform/ui/Sprite.h"

namespace ghast::testing {
namespace {

// The player carrying the rifle (in hand first, 30 / 30 + 120) and the launcher (1 / 1 + 6),
// each with its HUD picture.
class TwoWeaponsTest : public WeaponTest {
 protected:
  // Set before the first frame, while the handler has not yet run, so the first weapon already
  // comes out with its own picture.
  TwoWeaponsTest() {
    rig.handler->Weapons[0].UIIcon = Sprite::FromContent(tw.world(), "sprites/Rifle.png");
    rig.handler->Weapons[1].UIIcon = Sprite::FromContent(tw.world(), "sprites/Launcher.png");
  }

  void HoldTrigger(int frames) {
    rig.inputs().shootInput = true;
    tw.StepFrames(frames);
    rig.inputs().shootInput = false;
  }

  // Presses and holds one of the switch inputs until the change is over, then lets go.
  void Switch(bool& input) {
    input = true;
    tw.StepFrames(1);
    EXPECT_TRUE(rig.ammo->isEquipping);
    rig.StepUntilInHand(tw);
    input = false;
    // A frame with the flag down ends this press, so the next call counts as a new one.
    tw.StepFrames(1);
  }

  SceneObject& weapon(std::size_t i) { return rig.shooter(i).sceneObject(); }

  WeaponRig rig{tw.world(), {"templates/Rifle.json", "templates/Launcher.json"}};
};

TEST_F(TwoWeaponsTest, SwitchingPutsOneAwayTakesTheOtherOutAndTheCountsTravel) {
  rig.StepUntilInHand(tw);
  EXPECT_TRUE(weapon(0).activeSelf());
  EXPECT_FALSE(weapon(1).activeSelf());
  EXPECT_EQ(rig.ammo->currentWeaponImage->sprite, rig.handler->Weapons[0].UIIcon);
  // At 0.02 s a frame a shot is due every fifth frame: frames 1, 6 and 11 fire, and 30 - 3 leaves
  // 27.
  HoldTrigger(11);  // three shots at ten a second
  ASSERT_EQ(rig.ammo->currentWeaponCurrentAmmo, 27);

  Switch(rig.inputs().nextWeaponInput);
  EXPECT_FALSE(weapon(0).activeSelf());
  EXPECT_TRUE(weapon(1).activeSelf());
  EXPECT_EQ(rig.handler->currentWeaponIndex, 1);
  EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 1);
  EXPECT_EQ(rig.ammo->currentWeaponCapacity, 1);
  EXPECT_EQ(rig.ammo->currentWeaponTotalAmmo, 6);
  EXPECT_EQ(rig.ammo->currentWeaponImage->sprite, rig.handler->Weapons[1].UIIcon);

  Switch(rig.inputs().previousWeaponInput);
  EXPECT_TRUE(weapon(0).activeSelf());
  EXPECT_FALSE(weapon(1).activeSelf());
  EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 27);
  EXPECT_EQ(rig.ammo->currentWeaponTotalAmmo, 120);
}

TEST_F(TwoWeaponsTest, HeldSwitchInputChangesTheWeaponOnce) {
  rig.StepUntilInHand(tw);
  rig.inputs().nextWeaponInput = true;
  // A switch takes 0.6 s: a repeating input would be in its second one by now.
  tw.StepSeconds(1.5);
  // With two weapons the index is 1 after any odd number of changes, so the next check also makes
  // sure that no change is still running.
  EXPECT_EQ(rig.handler->currentWeaponIndex, 1);
  EXPECT_FALSE(rig.ammo->isEquipping);
}

TEST_F(TwoWeaponsTest, TheEquipSoundLeavesItsRandomPitchOnTheSourceForLaterShots) {
  WeaponSounds& sounds = rig.shooter(0).weaponSoundProperties;
  sounds.maxPitchVariation = 0.2f;
  sounds.minPitchVariation = 1.2f;
  rig.StepUntilInHand(tw);
  HoldTrigger(1);
  AudioSource* source = sounds.source.get();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->pitch, 1.0f);

  Switch(rig.inputs().nextWeaponInput);
  Switch(rig.inputs().previousWeaponInput);
  const float pitch = source->pitch;
  EXPECT_GE(pitch, 0.2f);
  EXPECT_LE(pitch, 1.2f);
  // 1.0 itself lies between 0.2 and 1.2, so the range checks alone would pass on an untouched
  // pitch.
  EXPECT_NE(pitch, 1.0f);

  tw.StepFrames(5);
  HoldTrigger(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->pitch, pitch);
}

TEST_F(TwoWeaponsTest, ShotsAreHeardOnlyWhileTheFirearmInHandFiresCartridges) {
  rig.StepUntilInHand(tw);
  const gc_StateManager& states = *gc_StateManager::Instance.get();
  rig.inputs().shootInput = true;
  tw.StepFrames(2);
  EXPECT_FLOAT_EQ(states.sensorRadius, rig.record(0).HearRange);
  rig.inputs().shootInput = false;
  tw.StepFrames(2);
  EXPECT_FLOAT_EQ(states.sensorRadius, 0.0f);

  // An empty magazine makes no noise, nor does the reload it starts.
  rig.record(0).currentAmmo = 0;
  // The count is held both in the weapon's record and in the ammunition manager, so both are
  // emptied.
  rig.ammo->currentWeaponCurrentAmmo = 0;
  rig.inputs().shootInput = true;
  tw.StepFrames(2);
  EXPECT_TRUE(rig.ammo->isReloading);
  EXPECT_FLOAT_EQ(states.sensorRadius, 0.0f);
}

TEST_F(TwoWeaponsTest, ThePlayersDeathPutsTheWeaponInHandOutOfAction) {
  rig.StepUntilInHand(tw);
  rig.controller->Die();
  // No frame is stepped after Die(), so all of this has to happen within the call.
  EXPECT_FALSE(rig.shooter(0).enabled());
  EXPECT_FALSE(rig.motion(0).enabled());
  EXPECT_FALSE(weapon(0).activeSelf());
}

}  // namespace
}  // namespace ghast::testing
