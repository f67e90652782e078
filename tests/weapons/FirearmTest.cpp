/*
 * Fires the rifle through the input flag and checks the rate of fire, the damage done to a zombie
 * and the effects left on a wall. Shots are never observed directly: they are counted from the
 * cartridges missing, the health lost or the objects attached to what was hit. Each case waits
 * until the weapon is in hand before it pulls the trigger, and loads enough cartridges where a
 * reload would disturb the count.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"

namespace ghast::testing {
namespace {

TEST(FirearmTest, TriggerHeldFiresAtMostFireRateShotsASecond) {
  struct Case {
    float fireRate;
    int shotsInOneSecond;
  };
  // A second is 50 physics steps; a shot never comes more often than one a step.
  for (const Case& c : {Case{10, 10}, Case{5, 5}, Case{25, 25}, Case{50, 50}, Case{100, 50}}) {
    // A new world for each rate, so no waiting time between shots carries over from the row
    // before.
    TestWorld tw;
    tw.SetFrameSeconds(0.02);
    WeaponRig rig(tw.world(), {"templates/Rifle.json"});
    rig.record().fireRate = c.fireRate;
    // A thousand cartridges outlast the second at every rate, so no reload interrupts the firing
    // or refills the count being measured.
    rig.record().currentAmmo = rig.record().ammoCapacity = 1000;
    rig.StepUntilInHand(tw);

    rig.inputs().shootInput = true;
    // Fifty frames of 0.02 s make exactly one second, with one physics step to a frame. That is
    // why a rate of 100 still gives 50 shots.
    tw.StepFrames(50);
    EXPECT_EQ(1000 - rig.ammo->currentWeaponCurrentAmmo, c.shotsInOneSecond) << c.fireRate;
  }
}

// The rifle aimed straight along +Z at a zombie 6 m ahead; the player stands so that the
// camera's ray meets either the head collider or the body.
class ZombieShotTest : public WeaponTest {
 protected:
  void Aim(float cameraHeight, int minDamage, int maxDamage) {
    // The camera sits 1.7 above the player's origin, so the player is moved to bring it to the
    // wanted height: 1.8 puts the origin at 0.1, and 1.0 puts it at -0.7.
    rig = std::make_unique<WeaponRig>(tw.world(), std::vector<std::string>{"templates/Rifle.json"},
                                      Vector3(0.0f, cameraHeight - 1.7f, 0.0f));
    rig->shooter().bulletHitProperties.minDamage = minDamage;
    rig->shooter().bulletHitProperties.maxDamage = maxDamage;
    rig->record().currentAmmo = rig->record().ammoCapacity = 500;
    // The health is far above what body hits can take (40 shots of at most 7 make 280), so only a
    // head hit can kill.
    zombie = &MakeZombie(tw.world(), Vector3(0.0f, 0.0f, 6.0f), 100000);
    rig->StepUntilInHand(tw);
  }

  // Fires single shots, one every 0.1 s, and records what each took from the zombie.
  std::vector<int> Shots(int count) {
    std::vector<int> taken;
    for (int i = 0; i < count; ++i) {
      const int before = zombie->ZombieHealthStats.CurrentHealth;
      // The trigger is down for one frame and up for four, so each pass allows a single shot and
      // the health difference belongs to it alone.
      rig->inputs().shootInput = true;
      tw.StepFrames(1);
      rig->inputs().shootInput = false;
      tw.StepFrames(4);
      taken.push_back(before - zombie->ZombieHealthStats.CurrentHealth);
    }
    return taken;
  }

  std::unique_ptr<WeaponRig> rig;
  GhastZombieStateManager* zombie = nullptr;
};

TEST_F(ZombieShotTest, HeadColliderKillsWithExactlyTheHealthLeft) {
  Aim(1.8f, 5, 8);
  const std::vector<int> taken = Shots(1);
  // The loss is the whole health although the damage bounds are 5 and 8, so a head hit bypasses
  // the draw.
  EXPECT_EQ(taken.front(), 100000);
  EXPECT_EQ(zombie->ZombieHealthStats.CurrentHealth, 0);
  EXPECT_EQ(zombie->currentZombieState, ZombieStates::Die);
  EXPECT_EQ(tw.log().CountText("full"), 1u);
}

TEST_F(ZombieShotTest, BodyHitDrawsFromMinimumUpToMaximumLeftOut) {
  Aim(1.0f, 5, 8);
  // Forty shots make it very unlikely that one of the three values is missed, and an 8 in the set
  // would show the maximum being drawn.
  const std::vector<int> taken = Shots(40);
  const std::set<int> seen(taken.begin(), taken.end());
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(tw.log().CountText("full"), 0u);
  EXPECT_NE(zombie->currentZombieState, ZombieStates::Die);
}

TEST_F(ZombieShotTest, EqualDamageBoundsGiveThatDamage) {
  // With the maximum left out, 9 to 9 is an empty range, and the minimum has to come back instead.
  Aim(1.0f, 9, 9);
  EXPECT_EQ(Shots(3), (std::vector<int>{9, 9, 9}));
}

TEST_F(WeaponTest, AShotLeavesItsEffectsAndTheyCleanUpAfterThemselves) {
  WeaponRig rig(tw.world(), {"templates/Rifle.json"});
  SceneObject& wall = tw->CreateObject("Wall");
  wall.transform().SetPosition(Vector3(0.0f, 1.7f, 8.0f));
  wall.AddComponent<BoxCollider>()->size = Vector3(4.0f, 4.0f, 0.5f);
  rig.StepUntilInHand(tw);

  const Transform* muzzle = rig.shooter().muzzleProperties.muzzleFlashLocation.get();
  ParticleSystem* flash = rig.shooter().muzzleProperties.flash.get();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->transform().parent(), muzzle);
  EXPECT_EQ(flash->sceneObject().layer(), LayerMask::NameToLayer("Weapon"));

  rig.inputs().shootInput = true;
  tw.StepFrames(1);
  // Released after one frame so that a second shot cannot add another impact to the wall.
  rig.inputs().shootInput = false;
  EXPECT_TRUE(flash->isPlaying());
  // The impact sticks to the wall where the ray met it, facing out of it, with its sound.
  ASSERT_EQ(wall.transform().childCount(), 1);
  const Transform& impact = *wall.transform().GetChild(0);
  EXPECT_EQ(impact.sceneObject().name(), "BulletImpact");
  // The wall is centred at z = 8 and 0.5 thick, so its near face lies at 8 - 0.25 = 7.75.
  EXPECT_NEAR(impact.position().z, 7.75f, 1e-3f);
  EXPECT_NEAR(glm::dot(impact.forward(), Vector3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
  const AudioSource* sound = wall.GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());

  tw.StepSeconds(1.0);
  // Both the impact and the sound component must be gone, or every shot would leave something
  // behind on what it hit.
  EXPECT_EQ(wall.transform().childCount(), 0);
  EXPECT_EQ(wall.GetComponent<AudioSource>(), nullptr);
}

}  // namespace
}  // namespace ghast::testing
