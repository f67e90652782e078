/*
 * Loads the survival scene as it is stored and plays its first waves, so that a mistake in the
 * scene or the zombie template shows up as a failed test. The tests share one time line: the scene
 * settles for two frames, and 5.2 s later the first wave of three is out. From there they look at
 * the zombies' parts, let them hunt the player, or kill them to see the next wave or the ragdoll.
 * The numbers checked, such as wave sizes and body counts, belong to the content and must change
 * with it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/SceneManager.h"
#include "player/GambitFPSController.h"
#include "support/TestWorld.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/Headshot.h"
#include "zombies/Healthbar.h"
#include "zombies/SpawnHelper.h"
#include "zombies/WaveSpawner.h"

namespace ghast::testing {
namespace {

// The shipped survival test scene with the shipped zombie template: what a content author gets.
class SurvivalContentTest : public ::testing::Test {
 protected:
  SurvivalContentTest() {
    tw.SetFrameSeconds(0.02);
    SceneManager::Of(tw.world()).LoadScene("SurvivalTest");
    tw.StepFrames(2);
  }
  std::vector<GhastZombieStateManager*> Released() {
    std::vector<GhastZombieStateManager*> out;
    // Zombies still waiting in a wave have no SpawnHelper yet, and those that have died stay in
    // the world until they have faded, so both kinds are left out.
    for (GhastZombieStateManager* z : tw->FindObjectsOfType<GhastZombieStateManager>())
      if (z->GetComponent<SpawnHelper>() && z->currentZombieState != ZombieStates::Die)
        out.push_back(z);
    return out;
  }
  TestWorld tw;
};

TEST_F(SurvivalContentTest, TheFirstWaveComesOutAtTheNearPointsAsLivingZombies) {
  WaveSpawner* spawner = WaveSpawner::Instance.get();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
  // The waves are already filled at level start, well before anyone is released.
  EXPECT_EQ(spawner->_Waves[0]._myZombies.size(), 3u);
  EXPECT_EQ(spawner->_Waves[1]._myZombies.size(), 5u);
  tw.StepSeconds(5.2);

  const std::vector<GhastZombieStateManager*> zombies = Released();
  ASSERT_EQ(zombies.size(), 3u);
  for (GhastZombieStateManager* zombie : zombies) {
    SCOPED_TRACE(zombie->sceneObject().name());
    EXPECT_NE(zombie->transform().parent()->sceneObject().name(), "SpawnPoint Far Corner");
    // The ragdoll waits, kinematic and without colliders, under a living body.
    EXPECT_EQ(zombie->AllChildRBodies.size(), 11u);
    for (const Ref<Rigidbody>& body : zombie->AllChildRBodies) {
      EXPECT_TRUE(body->isKinematic);
      EXPECT_FALSE(body->GetComponent<Collider>()->enabled());
    }
    Transform* hitbox = zombie->transform().Find("Hips/Spine/Chest/Neck/Head/HeadHitbox");
    ASSERT_NE(hitbox, nullptr);
    EXPECT_EQ(hitbox->sceneObject().tag(), "GhastZombieHead");
    // This collider stays on while those of the ragdoll are off, so that the head of a living
    // zombie can be hit.
    EXPECT_TRUE(hitbox->GetComponent<Collider>()->enabled());
    EXPECT_NE(zombie->GetComponent<Animator>()->GetBoneTransform(HumanBone::Chest), nullptr);
    EXPECT_TRUE(zombie->ZombieHealthStats.healthBar);
    EXPECT_TRUE(zombie->ZombieHealthStats.headshot);
    EXPECT_EQ(zombie->ZombieHealthStats.allRenderers.size(), 19u);
  }
}

// The level's own player is the spawner's target; the zombies it releases run at him from the
// spawn points and attack him.
TEST_F(SurvivalContentTest, ReleasedZombiesChaseThePlayerAndAttackHim) {
  GambitFPSController* player = GambitFPSController::Instance.get();
  ASSERT_NE(player, nullptr);
  Transform& target = player->transform();
  EXPECT_EQ(WaveSpawner::Instance->Target.get(), &target);
  tw.StepSeconds(5.2);
  const std::vector<GhastZombieStateManager*> zombies = Released();
  ASSERT_EQ(zombies.size(), 3u);
  std::vector<float> start;
  for (GhastZombieStateManager* zombie : zombies) {
    EXPECT_EQ(zombie->currentZombieState, ZombieStates::Chasing);
    EXPECT_EQ(zombie->chaseBehaviour.targetPosition.get(), &target);
    start.push_back(glm::distance(zombie->transform().position(), target.position()));
  }
  tw.StepSeconds(2.0);
  // Each zombie has to come more than 2.5 m closer in the 2 s, over 1.25 m/s on average: one that
  // started 10 m away must now be nearer than 7.5 m.
  for (std::size_t i = 0; i < zombies.size(); ++i)
    EXPECT_LT(glm::distance(zombies[i]->transform().position(), target.position()), start[i] - 2.5f)
        << zombies[i]->sceneObject().name();
  const int health = player->Health.currentHealth;
  // Waits at most 500 frames, 10 s, and stops in the frame of the first hit, so the zombie that
  // struck is still in its attack when the states are read below.
  for (int frame = 0; frame < 500 && player->Health.currentHealth == health; ++frame)
    tw.StepFrames(1);
  EXPECT_LT(player->Health.currentHealth, health);
  bool attacking = false;
  for (GhastZombieStateManager* zombie : zombies)
    attacking = attacking || zombie->currentZombieState == ZombieStates::Attacking;
  EXPECT_TRUE(attacking);
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(SurvivalContentTest, HeadshotsClearTheFirstWaveAndTheSecondFollows) {
  tw.StepSeconds(5.2);
  // Held by Ref, which turns false once its object is destroyed; plain pointers would dangle after
  // the fade.
  std::vector<Ref<SceneObject>> bodies;
  for (GhastZombieStateManager* zombie : Released()) {
    bodies.emplace_back(&zombie->sceneObject());
    zombie->ZombieHealthStats.fullDamage();
  }
  ASSERT_EQ(bodies.size(), 3u);
  tw.StepSeconds(3.2);  // the fade delay and the fade
  for (const Ref<SceneObject>& body : bodies) EXPECT_FALSE(body);
  // 3.2 s and 2.0 s make 5.2 s since the deaths, enough for the second wave's own delay to run
  // out.
  tw.StepSeconds(2.0);
  EXPECT_EQ(Released().size(), 5u);
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST_F(SurvivalContentTest, TheTemplatesRagdollFallsInOnePieceOntoTheFloor) {
  tw.StepSeconds(5.2);
  GhastZombieStateManager* zombie = Released().at(0);
  zombie->ZombieHealthStats._DeathType = DeathType::Ragdoll;
  // Without the fade the body stays in the world for the 3 s it needs to fall and be measured.
  zombie->ZombieHealthStats.fadeZombieMesh = false;
  // A copy, so the checks below do not depend on what the zombie does with its own list when it
  // dies.
  std::vector<Ref<Rigidbody>> parts = zombie->AllChildRBodies;
  Transform* hips = zombie->transform().Find("Hips");
  ASSERT_NE(hips, nullptr);
  zombie->ZombieHealthStats.onDamage(100);
  tw.StepSeconds(3.0);
  for (const Ref<Rigidbody>& part : parts) {
    ASSERT_TRUE(part);
    SCOPED_TRACE(part->sceneObject().name());
    EXPECT_EQ(part->sceneObject().tag(), "GhastZombie");
    EXPECT_FALSE(part->isKinematic);
    const Vector3 p = part->transform().position();
    EXPECT_GT(p.y, -0.05f);  // on the floor, not through it
    // A part whose joint did not hold would end up farther from the hips than this.
    EXPECT_LT(glm::length(p - hips->position()), 1.2f);
  }
  EXPECT_LT(hips->position().y, 0.5f);  // down
}

}  // namespace
}  // namespace ghast::testing
