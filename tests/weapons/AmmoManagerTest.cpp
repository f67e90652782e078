/*
 * Checks how cartridges move between a weapon's magazine and its reserve, and when a reload may
 * start. The cases set the counts on the weapon's record, then either call the ammo manager
 * directly or set an input flag and step frames. Results are read from the manager's own counts,
 * and in the arithmetic cases also from the record and the HUD texts, which must all agree.
 */
#include <string>

#include <gtest/gtest.h>

#include "WeaponRig.h"

namespace ghast::testing {
namespace {

// A level of its own per case: a player holding the rifle with the given counts.
struct RifleLevel {
  // The counts are written after the rig is built but before the case steps a frame, so the weapon
  // is taken into hand with them.
  RifleLevel(int magazine, int capacity, int reserve) : rig(tw.world(), {"templates/Rifle.json"}) {
    tw.SetFrameSeconds(0.02);
    rig.record().currentAmmo = magazine;
    rig.record().ammoCapacity = capacity;
    rig.record().totalAmmo = reserve;
  }

  // Declared before the rig because members are built in this order and destroyed in reverse: the
  // rig needs a living world at both ends.
  TestWorld tw;
  WeaponRig rig;
};

TEST(AmmoManagerTest, ReloadMovesWhatTheReserveCanGiveAndWritesItBack) {
  struct Case {
    int capacity, magazine, reserve;
    int magazineAfter, reserveAfter;
  };
  // A reload moves the smaller of the free space and the reserve. With 12 of 30 loaded, 18 fit: a
  // reserve of 100 drops to 82, one of 18 is used up exactly, and one of 5 gives 17 and leaves 0.
  for (const Case& c : {Case{30, 12, 100, 30, 82}, Case{30, 12, 18, 30, 0}, Case{30, 12, 5, 17, 0},
                        Case{30, 0, 20, 20, 0}, Case{30, 30, 50, 30, 50},
                        // A magazine above its size (a capacity lowered under it) keeps its
                        // cartridges rather than being emptied.
                        Case{30, 35, 50, 35, 50}}) {
    RifleLevel level(c.magazine, c.capacity, c.reserve);
    gc_AmmoManager& ammo = *level.rig.ammo;
    ammo.Initialize(&level.rig.motion(), {});
    EXPECT_EQ(ammo.ReloadAmmo(), c.magazineAfter);

    const std::string row = std::to_string(c.magazine) + "/" + std::to_string(c.capacity) + "+" +
                            std::to_string(c.reserve);
    EXPECT_EQ(ammo.currentWeaponCurrentAmmo, c.magazineAfter) << row;
    EXPECT_EQ(ammo.currentWeaponTotalAmmo, c.reserveAfter) << row;
    // The counts travel with the weapon.
    EXPECT_EQ(level.rig.record().currentAmmo, c.magazineAfter) << row;
    EXPECT_EQ(level.rig.record().totalAmmo, c.reserveAfter) << row;
    EXPECT_EQ(ammo.currentWeaponCurrentAmmoText->text, std::to_string(c.magazineAfter)) << row;
    EXPECT_EQ(ammo.currentWeaponTotalAmmoText->text, std::to_string(c.reserveAfter)) << row;
  }
}

TEST(AmmoManagerTest, FiringEmptyReloadsInTheNextFrameOnlyWithAReserve) {
  for (const int reserve : {20, 0}) {
    RifleLevel level(0, 30, reserve);
    WeaponRig& rig = level.rig;
    rig.StepUntilInHand(level.tw);

    // The flag is left set for the rest of the case, so it stands for a trigger held down through
    // the reload.
    rig.inputs().shootInput = true;
    level.tw.StepFrames(1);
    gc_StateManager& states = *gc_StateManager::Instance.get();
    // The empty firearm never fired: it has not even made its audio source yet.
    EXPECT_FALSE(rig.shooter().weaponSoundProperties.source) << reserve;
    if (reserve == 0) {
      EXPECT_FALSE(rig.ammo->isReloading);
      EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 0);
      EXPECT_EQ(states.currentWeaponState, WeaponState::Firing);
      // Two more seconds with the trigger held show that an empty reserve never starts a late
      // reload or a shot.
      level.tw.StepSeconds(2.0);
      EXPECT_FALSE(rig.ammo->isReloading);
      EXPECT_FALSE(rig.shooter().weaponSoundProperties.source);
      continue;
    }
    EXPECT_TRUE(rig.ammo->isReloading);
    EXPECT_EQ(states.currentWeaponState, WeaponState::Reloading);
    // The cartridges are moved when the reload starts, not when it ends, so the counts are already
    // final while it is still playing.
    EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 20);
    EXPECT_EQ(rig.ammo->currentWeaponTotalAmmo, 0);

    // The trigger stays held: no shot while the reload plays, shots again once it is over.
    level.tw.StepSeconds(rig.motion().reloadProperties.reloadDuration - 0.1);
    EXPECT_TRUE(rig.ammo->isReloading);
    EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 20);
    // This passes the end of the reload by about 0.4 s, which leaves time for at least one shot
    // from the 20 cartridges.
    level.tw.StepSeconds(0.5);
    EXPECT_FALSE(rig.ammo->isReloading);
    EXPECT_LT(rig.ammo->currentWeaponCurrentAmmo, 20);
    EXPECT_TRUE(rig.shooter().weaponSoundProperties.source);
  }
}

TEST(AmmoManagerTest, ReloadRequestIsRefusedWhenFullOrAlreadyReloading) {
  struct Case {
    const char* name;
    int magazine;
    bool reloading;
  };
  // Each row has one reason to refuse: 30 of 30 leaves no space, while 12 of 30 with 100 in
  // reserve could be filled if the flag were not set.
  for (const Case& c : {Case{"full magazine", 30, false}, Case{"reload playing", 12, true}}) {
    RifleLevel level(c.magazine, 30, 100);
    WeaponRig& rig = level.rig;
    rig.StepUntilInHand(level.tw);
    // The flag is set by hand without starting the weapon's motion, so a motion found reloading
    // afterwards could only come from the request.
    rig.ammo->isReloading = c.reloading;

    rig.inputs().reloadInput = true;
    level.tw.StepFrames(1);
    EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, c.magazine) << c.name;
    EXPECT_EQ(rig.ammo->currentWeaponTotalAmmo, 100) << c.name;
    EXPECT_FALSE(rig.motion().reloading()) << c.name;
  }
}

TEST(AmmoManagerTest, ReloadDuringAWeaponChangeOnlyClearsTheRequest) {
  TestWorld tw;
  tw.SetFrameSeconds(0.02);
  WeaponRig rig(tw.world(), {"templates/Rifle.json", "templates/Launcher.json"});
  rig.record(0).currentAmmo = 12;
  rig.record(0).ammoCapacity = 30;
  rig.record(0).totalAmmo = 100;
  rig.StepUntilInHand(tw);

  rig.handler->NextWeapon();
  tw.StepFrames(2);
  // The case means nothing unless the change is still under way after two frames, so it stops here
  // otherwise.
  ASSERT_TRUE(rig.ammo->isEquipping);
  rig.inputs().reloadInput = true;
  // Called directly, with no frame in between, so the cleared flag and the untouched counts are
  // the work of this call alone. With 18 free places and 100 in reserve, only the weapon change
  // stands in the way.
  rig.ammo->ReloadCurrentWeapon();
  EXPECT_FALSE(rig.inputs().reloadInput);
  EXPECT_EQ(rig.ammo->currentWeaponCurrentAmmo, 12);
  EXPECT_EQ(rig.ammo->currentWeaponTotalAmmo, 100);
  EXPECT_FALSE(rig.ammo->isReloading);
}

}  // namespace
}  // namespace ghast::testing
