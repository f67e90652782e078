#include <string>

#include <gtest/gtest.h>

#include "WeaponRig.h"
#include "kit/fps/ProjectilesPooler.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/WeaponProjectile.h"

namespace ghast::testing {
namespace {

// The player holding the launcher, with the level's pool of `poolSize` rockets.
struct LauncherLevel {
  explicit LauncherLevel(int poolSize) : rig(tw.world(), {"templates/Launcher.json"}) {
    tw.SetFrameSeconds(0.02);
    rig.record().currentAmmo = rig.record().ammoCapacity = 10;
    rig.record().fireRate = 50.0f;
    pooler = tw->CreateObject("ProjectilesPooler").AddComponent<ProjectilesPooler>();
    Pool rockets;
    rockets.ProjectileName = "Rocket";
    rockets.ProjectileTemplate = AssetRef<Template>(
        "templates/Rocket.json", LoadTemplate(tw.world(), "templates/Rocket.json"));
    rockets.PoolSize = poolSize;
    pooler->Pools.push_back(rockets);
    rig.StepUntilInHand(tw);
  }

  void Fire() {
    rig.inputs().shootInput = true;
    tw.StepFrames(1);
    rig.inputs().shootInput = false;
  }

  WeaponProjectile* InFlight() {
    for (WeaponProjectile* p : tw.world().FindObjectsOfType<WeaponProjectile>())
      if (p->inFlight()) return p;
    return nullptr;
  }

  TestWorld tw;
  WeaponRig rig;
  ProjectilesPooler* pooler = nullptr;
};

TEST(LauncherTest, ARocketPassesThePlayersOwnColliderAndGoesBackOncePerLaunch) {
  LauncherLevel level(1);
  TestWorld& tw = level.tw;
  WeaponRig* rig = &level.rig;
  ProjectilesPooler* pooler = level.pooler;
  // A solid part of the player around the muzzle: the rocket starts inside it.
  SceneObject& shield = tw->CreateObject("Shield", &rig->player->transform());
  shield.transform().SetLocalPosition(Vector3(0.24f, 1.5f, 1.0f));
  shield.AddComponent<BoxCollider>()->size = Vector3(1.0f);
  // Straight ahead of the muzzle (0.24 m right of the camera, 1.5 m up), its body around the
  // rocket's height; without recoil the rocket flies straight along the muzzle.
  rig->shooter().recoilProperties.recoilAmount = 0.0f;
  GhastZombieStateManager& zombie = MakeZombie(tw.world(), Vector3(0.24f, 0.5f, 10.0f), 1000);
  tw.StepFrames(1);
  ASSERT_EQ(pooler->WaitingCount("Rocket"), 1);

  level.Fire();
  WeaponProjectile* rocket = level.InFlight();
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(pooler->WaitingCount("Rocket"), 0);
  tw.StepFrames(5);
  EXPECT_TRUE(rocket->inFlight());
  EXPECT_TRUE(rocket->sceneObject().activeSelf());

  // It reaches the zombie: the ray through it hits the body, and it is back in the pool.
  tw.StepSeconds(1.5);
  EXPECT_FALSE(rocket->inFlight());
  EXPECT_FALSE(rocket->sceneObject().activeSelf());
  EXPECT_EQ(pooler->WaitingCount("Rocket"), 1);
  const int taken = 1000 - zombie.ZombieHealthStats.CurrentHealth;
  EXPECT_GE(taken, 80);
  EXPECT_LT(taken, 121);

  // The same rocket flies again into open space; the first launch's timeout must not end it.
  tw->DestroyNow(&zombie.sceneObject());
  level.Fire();
  ASSERT_EQ(level.InFlight(), rocket);
  tw.StepSeconds(4.0);
  EXPECT_TRUE(rocket->inFlight());
  tw.StepSeconds(1.1);
  EXPECT_FALSE(rocket->inFlight());
  EXPECT_EQ(pooler->WaitingCount("Rocket"), 1);
  EXPECT_EQ(tw.log().CountText("Pool Empty"), 0u);
}

TEST(LauncherTest, AShotWithoutARocketStillFiresAndThePoolSaysWhy) {
  struct Case {
    const char* pool;
    int shots;
    const char* logged;
  };
  for (const Case& c : {Case{"Grenade", 1, "Nothing found"}, Case{"Rocket", 2, "Pool Empty"}}) {
    LauncherLevel level(1);
    level.rig.record().ProjectileName = c.pool;
    for (int i = 0; i < c.shots; ++i) level.Fire();
    EXPECT_EQ(level.tw.log().CountText(c.logged), 1u) << c.pool;
    EXPECT_EQ(level.rig.ammo->currentWeaponCurrentAmmo, 10 - c.shots) << c.pool;
    EXPECT_TRUE(level.rig.shooter().weaponSoundProperties.source) << c.pool;
  }
}

}  // namespace
}  // namespace ghast::testing
