/*
 * Checks how a zombie chooses between targets, offering them by direct calls to CanChaseThisTarget
 * without stepping any frames in the test bodies. The fixture supplies tagged objects, food and
 * zombies that share one priority table. The tests then compare the chase state, the target, its
 * tag and the messages logged. Messages are matched as whole lists, so an extra line fails a test
 * just as a missing one does.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/physics/SphereCollider.h"
#include "zombies/GhastZombieFood.h"

namespace ghast::testing {
namespace {

class TargetChoiceTest : public ZombieTest {
 protected:
  Transform& Target(const std::string& tag) {
    SceneObject& o = tw->CreateObject(tag + " target");
    o.SetTag(tag);
    return o.transform();
  }
  Transform& Food() {
    SceneObject& o = tw->CreateObject("Carcass");
    o.SetTag("Food");
    o.SetLayer(LayerMask::NameToLayer("Food"));
    o.AddComponent<SphereCollider>()->isTrigger = true;
    o.AddComponent<GhastZombieFood>();
    return o.transform();
  }
  // Takes a transform made by Food(), since it reads the component directly. The claim is stored
  // on the food, so it shows whichever zombie made it.
  static FoodAvailability Availability(Transform& food) {
    return food.GetComponent<GhastZombieFood>()->_availability;
  }
  GhastZombieStateManager& Zombie(bool hungry, const std::string& name = "Zombie") {
    GhastZombieStateManager& z = MakeZombie(
        [](SceneObject&, GhastZombieStateManager& z) {
          // The values sit around Player's 3: Turret is below, ShooterAI equal and Barricades
          // above. Destructible appears with 1 and then 4, and only the 4 beats 3, which reveals
          // the entry that counts. Food shares 1 with Turret, so neither outranks the other.
          z.sightBehaviour.targetsToDetect = {
              {"Player", 3}, {"ShooterAI", 3},    {"Barricades", 5},  {"Turret", 1},
              {"Food", 1},   {"Destructible", 1}, {"Destructible", 4}};
        },
        name);
    // Lowering the hunger value is what makes a zombie accept food; one left at its starting value
    // turns food down.
    if (hungry) z.eatingBehaviour.currentHunger = 50.0f;
    return z;
  }
  // Starts a chase through the real call, so the zombie must be free to accept the target. It
  // returns void because ASSERT_EQ needs that, and a failure leaves this helper but not the
  // calling test.
  static void Chasing(GhastZombieStateManager& z, Transform& target) {
    z.chaseBehaviour.CanChaseThisTarget(&target);
    ASSERT_EQ(z.chaseBehaviour.targetPosition.get(), &target);
  }
};

TEST_F(TargetChoiceTest, AZombieWithoutATargetTakesTheFirstOneQuietly) {
  GhastZombieStateManager& zombie = Zombie(false);
  // This tag has no entry in the priority table, which does not stop it from being a first target.
  Transform& noise = Target("AwarenessTrigger");
  zombie.chaseBehaviour.CanChaseThisTarget(&noise);
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
  EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "AwarenessTrigger");
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &noise);
  EXPECT_EQ(tw.log().Count(LogLevel::Message), 0u);
}

struct PriorityCase {
  const char* name;
  const char* tag;
  bool switches;
};

class PriorityTest : public TargetChoiceTest, public ::testing::WithParamInterface<PriorityCase> {};

// Chasing "Player" (priority 3), the zombie is offered a target of another tag.
TEST_P(PriorityTest, AZombieChangesTargetOnlyForTheSameOrAHigherPriority) {
  const PriorityCase& c = GetParam();
  GhastZombieStateManager& zombie = Zombie(false);
  Transform& player = Target("Player");
  Chasing(zombie, player);
  Transform& offered = Target(c.tag);
  // Drops whatever the setup logged, so the list compared below holds only the answer to the
  // offer.
  tw.log().Clear();

  zombie.chaseBehaviour.CanChaseThisTarget(&offered);

  const std::string tag = c.tag;
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), c.switches ? &offered : &player);
  EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, c.switches ? tag : "Player");
  EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
  // A refusal is logged as well as a switch, so either way exactly one line is expected.
  const std::string line = c.switches
                               ? "Started chasing : " + tag + " instead of : Player"
                               : "Can't chase : " + tag + " because of low priority then : Player";
  EXPECT_EQ(tw.log().Texts(LogLevel::Message), std::vector<std::string>{line});
}

// Against Player's 3, Turret's 1 and the unlisted Enemy's 0 are refused, while ShooterAI's 3,
// Barricades' 5 and Destructible's later 4 win. The case names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PriorityTest,
                         ::testing::Values(PriorityCase{"Lower", "Turret", false},
                                           PriorityCase{"Equal", "ShooterAI", true},
                                           PriorityCase{"Higher", "Barricades", true},
                                           PriorityCase{"UnlistedCountsZero", "Enemy", false},
                                           PriorityCase{"ListedTwiceTakesTheLastEntry",
                                                        "Destructible", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetChoiceTest, AnotherTargetOfTheChasedTagChangesNothing) {
  GhastZombieStateManager& zombie = Zombie(false);
  Transform& first = Target("Player");
  Chasing(zombie, first);
  // Equal priority is enough to switch between different tags, but a second target with the same
  // tag is passed over, and without a message.
  zombie.chaseBehaviour.CanChaseThisTarget(&Target("Player"));
  EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &first);
  EXPECT_EQ(tw.log().Count(LogLevel::Message), 0u);
}

// One food source, three hungry zombies: the first claims it; the second, with no target, lets
// it be without a word; the third, chasing something of the food's priority, says so.
TEST_F(TargetChoiceTest, FoodIsClaimedByOneZombieAndUnavailableToTheOthers) {
  Transform& food = Food();
  GhastZombieStateManager& first = Zombie(true, "First");
  GhastZombieStateManager& second = Zombie(true, "Second");
  GhastZombieStateManager& third = Zombie(true, "Third");
  // Turret and Food both have priority 1, so rank alone would allow the switch and the refusal
  // below must come from the claim.
  Chasing(third, Target("Turret"));

  // The claim is made inside this call, long before the zombie reaches the food, which is why the
  // next zombie already finds it unavailable.
  first.chaseBehaviour.CanChaseThisTarget(&food);
  EXPECT_EQ(tw.log().Texts(LogLevel::Message), std::vector<std::string>{"Started chasing FOOD"});
  EXPECT_EQ(first.currentZombieState, ZombieStates::Chasing);
  EXPECT_EQ(first.chaseBehaviour.currentChasingTargetTag, "Food");
  EXPECT_EQ(first.chaseBehaviour.targetPosition.get(), &food);
  EXPECT_EQ(first.eatingBehaviour.currentFoodSource.get(), &food);
  EXPECT_EQ(Availability(food), FoodAvailability::UnAvailable);

  tw.log().Clear();
  second.chaseBehaviour.CanChaseThisTarget(&food);
  EXPECT_EQ(tw.log().Count(LogLevel::Message), 0u);
  EXPECT_FALSE(second.chaseBehaviour.targetPosition);
  EXPECT_FALSE(second.eatingBehaviour.currentFoodSource);

  third.chaseBehaviour.CanChaseThisTarget(&food);
  EXPECT_EQ(tw.log().Texts(LogLevel::Message), std::vector<std::string>{"Food is Un Available"});
  EXPECT_EQ(third.chaseBehaviour.currentChasingTargetTag, "Turret");
  EXPECT_FALSE(third.eatingBehaviour.currentFoodSource);
}

TEST_F(TargetChoiceTest, AFullZombieLeavesFoodAloneAndNothingOnTheFoodLayerIsATarget) {
  Transform& food = Food();
  GhastZombieStateManager& zombie = Zombie(false);
  // Having no other target does not make a full zombie take food, and its refusal leaves the food
  // free for others.
  zombie.chaseBehaviour.CanChaseThisTarget(&food);
  EXPECT_FALSE(zombie.chaseBehaviour.targetPosition);
  EXPECT_EQ(Availability(food), FoodAvailability::Available);

  // Bait on the food layer that is not food: neither taken nor switched to.
  Transform& bait = Target("Turret");
  bait.sceneObject().SetLayer(LayerMask::NameToLayer("Food"));
  // Turret is a listed tag and the zombie has no target, so the layer is the only thing that keeps
  // it from being taken.
  zombie.chaseBehaviour.CanChaseThisTarget(&bait);
  EXPECT_FALSE(zombie.chaseBehaviour.targetPosition);
  Chasing(zombie, Target("Player"));
  // Barricades' 5 would beat Player's 3 on any other layer. The refusal is silent too, unlike one
  // for low priority.
  Transform& lure = Target("Barricades");
  lure.sceneObject().SetLayer(LayerMask::NameToLayer("Food"));
  zombie.chaseBehaviour.CanChaseThisTarget(&lure);
  EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "Player");
  EXPECT_EQ(tw.log().Count(LogLevel::Message), 0u);
}

// A zombie on its way to food (or at its meal) that takes another target frees the food and
// keeps the new target: the end of the meal must not undo the choice.
TEST_F(TargetChoiceTest, TakingAnotherTargetFreesTheFoodAndKeepsTheNewTarget) {
  // Both passes share one world and its log, so each makes its own food and zombie and clears the
  // log before the offer.
  for (const bool eating : {false, true}) {
    SCOPED_TRACE(eating ? "at its meal" : "on its way");
    Transform& food = Food();
    GhastZombieStateManager& zombie = Zombie(true);
    Chasing(zombie, food);
    if (eating) {
      // The state is set by hand and the meal started directly, which puts the zombie at its food
      // without walking there.
      zombie.currentZombieState = ZombieStates::Eating;
      zombie.eatingBehaviour.StartEatBehaviour();
    }
    // ShooterAI's 3 outranks Food's 1, so the offer is accepted in both passes.
    Transform& enemy = Target("ShooterAI");
    tw.log().Clear();

    zombie.chaseBehaviour.CanChaseThisTarget(&enemy);

    EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
    EXPECT_EQ(zombie.chaseBehaviour.targetPosition.get(), &enemy);
    EXPECT_EQ(zombie.chaseBehaviour.currentChasingTargetTag, "ShooterAI");
    EXPECT_FALSE(zombie.eatingBehaviour.currentFoodSource);
    EXPECT_FALSE(zombie.eatingBehaviour.isEating);
    EXPECT_EQ(Availability(food), FoodAvailability::Available);
    // The order matters: the switch is logged first and the meal ends after it, so ending the meal
    // must leave the new target and state alone. "Belly Full" is expected even from the zombie
    // that was still on its way.
    EXPECT_EQ(
        tw.log().Texts(LogLevel::Message),
        (std::vector<std::string>{"Started chasing : ShooterAI instead of : Food", "Belly Full"}));
  }
}

}  // namespace
}  // namespace ghast::testing
