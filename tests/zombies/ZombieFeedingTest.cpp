#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "zombies/GhastZombieFood.h"
#include "zombies/WaypointsPath.h"

namespace ghast::testing {
namespace {

class ZombieFeedingTest : public ZombieWorldTest {};

// Full for half a second, then hungry; it sees the carcass ahead, claims it, runs to it, feeds
// with the biting animation and its effect until nearly full, frees the carcass and goes back
// to its rounds.
TEST_F(ZombieFeedingTest, AHungryZombieFeedsAndGoesBackToPatrolling) {
  Floor();
  SceneObject& path = tw->CreateObject("Patrol Path");
  path.transform().SetPosition(Vector3(-6, 0, -6));
  SceneObject& waypoint = tw->CreateObject("Waypoint", &path.transform());
  waypoint.transform().SetPosition(Vector3(-4, 0, 0));
  path.AddComponent<WaypointsPath>()->waypoints = {&waypoint.transform()};
  SceneObject& carcass = Food(Vector3(0, 0, 4));
  auto* food = carcass.GetComponent<GhastZombieFood>();
  BuildNavigation();
  GhastZombieStateManager& zombie =
      WalkingZombie(Vector3(0, 0, 0), 0.0f, [&](SceneObject&, GhastZombieStateManager& z) {
        z.patrolBehaviour.PatrolPath = path.GetComponent<WaypointsPath>();
        z.patrolBehaviour.PatrolDelay = 1000.0f;  // it idles until it is hungry
        z.eatingBehaviour.bellyFilledDuration = 0.5f;
        z.eatingBehaviour.depletionRate = 10.0f;
        z.eatingBehaviour.replenishRate = 20.0f;
        std::string problem;
        z.eatingBehaviour.EatingPfx = AssetRef<Template>(
            "templates/ZombieEating.json",
            AssetCache::Of(tw.world()).Load<Template>("templates/ZombieEating.json", problem));
      });
  ZombieEatingBehaviour& eating = zombie.eatingBehaviour;
  Animator& animator = AnimatorOf(zombie);
  ParticleSystem* effect = eating.Pfx.get();
  ASSERT_NE(effect, nullptr);
  // On the head bone; this zombie has no figure, so on the zombie itself.
  EXPECT_EQ(effect->transform().parent(), &zombie.transform());
  EXPECT_FALSE(effect->isPlaying());

  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Chasing; }, 3.0));
  EXPECT_EQ(tw.log().Texts(LogLevel::Message), std::vector<std::string>{"Started chasing FOOD"});
  EXPECT_EQ(food->_availability, FoodAvailability::UnAvailable);
  EXPECT_EQ(eating.currentFoodSource.get(), &carcass.transform());

  ASSERT_TRUE(StepUntil([&] { return zombie.currentZombieState == ZombieStates::Eating; }, 5.0));
  EXPECT_EQ(food->_Zombie.get(), &zombie);
  const float hungerAtTheMeal = eating.currentHunger;
  bool bit = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (zombie.currentZombieState == ZombieStates::Eating) {
          EXPECT_TRUE(eating.isEating);
          EXPECT_TRUE(animator.GetBool("Eating"));
          EXPECT_FALSE(zombie.chaseBehaviour.useHeadTrack);
          EXPECT_TRUE(zombie.GetComponent<NavMeshAgent>()->isStopped());
          bit = bit || (animator.GetCurrentAnimatorStateInfo(0).IsName("Biting Loop") &&
                        effect->isPlaying());
        }
        return zombie.currentZombieState != ZombieStates::Eating;
      },
      8.0));
  EXPECT_TRUE(bit);
  EXPECT_LT(hungerAtTheMeal, eating.Hunger - 1.0f);
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "Belly Full"));
  EXPECT_EQ(eating.currentHunger, eating.Hunger);
  EXPECT_FALSE(eating.isEating);
  EXPECT_FALSE(eating.canEat);
  EXPECT_FALSE(eating.currentFoodSource);
  EXPECT_EQ(food->_availability, FoodAvailability::Available);
  EXPECT_FALSE(animator.GetBool("Eating"));
  EXPECT_TRUE(zombie.chaseBehaviour.useHeadTrack);
  EXPECT_FALSE(effect->isEmitting());

  // Full again, it ignores the food it just left and walks its rounds.
  zombie.patrolBehaviour.PatrolDelay = 0.5f;
  ASSERT_TRUE(StepUntil([&] { return tw.log().ContainsText("Destination Reached"); }, 12.0));
  EXPECT_LT(FlatDistance(zombie.transform().position(), waypoint.transform().position()), 0.9f);
  EXPECT_EQ(tw.log().CountText("Started chasing FOOD"), 1u);
}

// The zombie is placed active, so it was wired twice and two hunger routines count its
// belly-full time: it is full for half of `bellyFilledDuration`.
TEST_F(ZombieFeedingTest, AHitAtTheMealFreesTheFoodAndFillsTheZombieAgain) {
  SceneObject& carcass = Food(Vector3(0, 0, 1));
  GhastZombieStateManager& zombie = MakeZombie([](SceneObject&, GhastZombieStateManager& z) {
    z.eatingBehaviour.bellyFilledDuration = 2.0f;
  });
  ZombieEatingBehaviour& eating = zombie.eatingBehaviour;
  eating.currentHunger = 40.0f;
  eating.canEat = true;
  zombie.chaseBehaviour.CanChaseThisTarget(&carcass.transform());
  ASSERT_EQ(eating.currentFoodSource.get(), &carcass.transform());
  zombie.currentZombieState = ZombieStates::Eating;
  tw.StepFrames(5);
  ASSERT_TRUE(eating.isEating);

  zombie.ZombieHealthStats.onDamage(10);

  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Patrolling);
  EXPECT_FALSE(eating.isEating);
  EXPECT_EQ(carcass.GetComponent<GhastZombieFood>()->_availability, FoodAvailability::Available);
  EXPECT_EQ(eating.currentHunger, eating.Hunger);
  tw.StepSeconds(0.9);
  EXPECT_EQ(eating.currentHunger, eating.Hunger);
  tw.StepSeconds(0.2);
  EXPECT_LT(eating.currentHunger, eating.Hunger);
}

// Without a belly-full time satiation falls from the first frame; once it would be 1 or less it
// is exactly 0.
TEST_F(ZombieFeedingTest, SatiationFallsAtOnceWithoutABellyFullTimeAndEndsAtExactlyZero) {
  GhastZombieStateManager& zombie = MakeZombie([](SceneObject&, GhastZombieStateManager& z) {
    z.eatingBehaviour.bellyFilledDuration = 0.0f;
    z.eatingBehaviour.depletionRate = 10.0f;
  });
  ZombieEatingBehaviour& eating = zombie.eatingBehaviour;
  tw.StepFrames(1);
  EXPECT_LT(eating.currentHunger, eating.Hunger);
  EXPECT_TRUE(eating.canEat);
  eating.currentHunger = 1.9f;
  for (int frame = 0; frame < 20; ++frame) {
    tw.StepFrames(1);
    ASSERT_TRUE(eating.currentHunger > 1.0f || eating.currentHunger == 0.0f)
        << eating.currentHunger;
  }
  EXPECT_EQ(eating.currentHunger, 0.0f);
}

}  // namespace
}  // namespace ghast::testing
