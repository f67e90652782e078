#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/navigation/OffMeshLink.h"
#include "zombies/OffMeshLinkIdentifier.h"
#include "zombies/WaypointsPath.h"

namespace ghast::testing {
namespace {

class ZombieMovementTest : public ZombieWorldTest {
 protected:
  // Two floors with a 2 m gap at x = 0, bridged by a link from (-1.6, 0, 0) to (1.6, 0, 0) on
  // an object of that name, and a goal at (8, 0, 0) beyond it. The caller builds the navigation.
  struct Gap {
    SceneObject& link;
    SceneObject& goal;
  };
  Gap TwoFloorsWithALink(const char* name) {
    Block("Floor West", Vector3(-6, -0.5f, 0), Vector3(10, 1, 10));
    Block("Floor East", Vector3(6, -0.5f, 0), Vector3(10, 1, 10));
    SceneObject& fence = tw->CreateObject(name);
    SceneObject& a = tw->CreateObject("Start", &fence.transform());
    SceneObject& b = tw->CreateObject("End", &fence.transform());
    a.transform().SetPosition(Vector3(-1.6f, 0, 0));
    b.transform().SetPosition(Vector3(1.6f, 0, 0));
    auto* link = fence.AddComponent<OffMeshLink>();
    link->startTransform = &a.transform();
    link->endTransform = &b.transform();
    SceneObject& goal = tw->CreateObject("Goal");
    goal.transform().SetPosition(Vector3(8, 0, 0));
    return {fence, goal};
  }
};

class TurningTest : public ZombieMovementTest,
                    public ::testing::WithParamInterface<ZombieStates> {};

// While a turn on the spot plays ("ZombieIsTurning"), the agent creeps at 0.1 m/s and neither
// the patrol nor the chase steers or changes the walk blend; otherwise the agent walks at the
// speed of the animation's root motion.
TEST_P(TurningTest, WhileTurningTheAgentCreepsAndNothingSteers) {
  const ZombieStates walking = GetParam();
  Floor();
  SceneObject& far = tw->CreateObject("Far");
  far.transform().SetPosition(Vector3(0, 0, 15));
  SceneObject& path = tw->CreateObject("Patrol Path");
  SceneObject& waypoint = tw->CreateObject("Waypoint", &path.transform());
  waypoint.transform().SetPosition(Vector3(0, 0, 15));
  path.AddComponent<WaypointsPath>()->waypoints = {&waypoint.transform()};
  BuildNavigation();
  GhastZombieStateManager& zombie =
      WalkingZombie(Vector3(0, 0, -5), 0.0f, [&](SceneObject&, GhastZombieStateManager& z) {
        z.patrolBehaviour.PatrolPath = path.GetComponent<WaypointsPath>();
        z.patrolBehaviour.PatrolDelay = 0.1f;
      });
  if (walking == ZombieStates::Chasing) zombie.chaseBehaviour.CanChaseThisTarget(&far.transform());
  Animator& animator = AnimatorOf(zombie);
  NavMeshAgent& agent = *zombie.GetComponent<NavMeshAgent>();

  tw.StepSeconds(2.5);
  ASSERT_EQ(zombie.currentZombieState, walking);
  const float blend = walking == ZombieStates::Chasing ? 2.0f : 1.0f;
  EXPECT_NEAR(animator.GetFloat("Vertical"), blend, 0.05f);
  EXPECT_NEAR(agent.speed, glm::length(animator.velocity()), 1e-4f);
  EXPECT_NEAR(agent.speed, walking == ZombieStates::Chasing ? 2.8f : 0.9f, 0.1f);

  animator.SetBool("ZombieIsTurning", true);
  animator.SetFloat("Vertical", 0.5f);
  for (int frame = 0; frame < 25; ++frame) {
    tw.StepFrames(1);
    ASSERT_EQ(agent.speed, 0.1f) << "frame " << frame;
    ASSERT_EQ(animator.GetFloat("Vertical"), 0.5f);
    ASSERT_EQ(animator.GetInteger("ZombieTurn"), 0);
  }
  animator.SetBool("ZombieIsTurning", false);
  tw.StepSeconds(1.0);
  EXPECT_GT(animator.GetFloat("Vertical"), 0.5f);
  EXPECT_GT(agent.speed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(States, TurningTest,
                         ::testing::Values(ZombieStates::Patrolling, ZombieStates::Chasing),
                         [](const auto& info) {
                           return info.param == ZombieStates::Chasing ? "Chasing" : "Patrolling";
                         });

// A target far behind the zombie, past the chase threshold of 150 degrees: it asks for a turn
// on the spot, and the turn state holds it while the agent brings it round.
TEST_F(ZombieMovementTest, AChaserFacingAwayFromItsPathTurnsOnTheSpot) {
  Floor();
  SceneObject& behind = tw->CreateObject("Behind");
  behind.transform().SetPosition(Vector3(-3, 0, -12));
  BuildNavigation();
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(0, 0, 0));
  Animator& animator = AnimatorOf(zombie);
  zombie.chaseBehaviour.CanChaseThisTarget(&behind.transform());
  bool asked = false, turned = false;
  for (int frame = 0; frame < 150 && !turned; ++frame) {
    tw.StepFrames(1);
    asked = asked || animator.GetInteger("ZombieTurn") != 0;
    turned = animator.GetBool("ZombieIsTurning");
  }
  EXPECT_TRUE(asked);
  ASSERT_TRUE(turned);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag("Turn") ||
              animator.GetNextAnimatorStateInfo(0).IsTag("Turn"));
  EXPECT_EQ(animator.GetInteger("ZombieTurn"), 0);  // the turn state took the request
  EXPECT_EQ(zombie.GetComponent<NavMeshAgent>()->speed, 0.1f);
}

// Two floors with a 2 m gap, bridged by a link the zombies vault: the crossing takes the
// entry's second, runs straight from where the zombie stood to the link's end, lifted by the
// entry's curve, and raises the link's animator boolean for its length.
TEST_F(ZombieMovementTest, AZombieVaultsALinkAlongTheCurveInTheEntrysDuration) {
  const Gap gap = TwoFloorsWithALink("Fence");
  SceneObject& goal = gap.goal;
  auto* sides = gap.link.AddComponent<OffMeshLinkIdentifier>();
  sides->startBoolName = "Vault";
  sides->endBoolName = "Vault";
  BuildNavigation();
  const AnimationCurve hop{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  GhastZombieStateManager& zombie =
      WalkingZombie(Vector3(-8, 0, 0), 90.0f, [&](SceneObject&, GhastZombieStateManager& z) {
        OffmeshLinksAreas vault;
        vault.offmeshCurve = hop;
        vault.TransitDuration = 1.0f;
        z.offmeshBehaviour.OffMeshAreas = {vault};
      });
  zombie.chaseBehaviour.CanChaseThisTarget(&goal.transform());
  NavMeshAgent& agent = *zombie.GetComponent<NavMeshAgent>();
  Animator& animator = AnimatorOf(zombie);
  ZombieOffMeshBehaviour& crossing = zombie.offmeshBehaviour;

  ASSERT_TRUE(StepUntil([&] { return crossing.isTraversing; }, 15.0));
  const double began = tw->time().time();
  const Vector3 from = crossing._startPos;
  const Vector3 to = crossing._endPos;
  EXPECT_EQ(crossing.currentAnimatorBool, "Vault");
  EXPECT_EQ(crossing.currentTransitDuration, 1.0f);
  EXPECT_TRUE(crossing.hasTraversed);
  EXPECT_LT(FlatDistance(to, Vector3(1.6f, 0, 0)), 0.3f);
  float worst = 0.0f, highest = 0.0f;
  while (crossing.isTraversing && tw->time().time() - began < 3.0) {
    EXPECT_TRUE(animator.GetBool("Vault"));
    EXPECT_EQ(zombie.currentZombieState, ZombieStates::Chasing);
    const Vector3 at = zombie.transform().position();
    const float progress = (at.x - from.x) / (to.x - from.x);
    const Vector3 expected = glm::mix(from, to, progress) + Vector3(0, hop.Evaluate(progress), 0);
    worst = std::max(worst, glm::distance(at, expected));
    highest = std::max(highest, at.y);
    tw.StepFrames(1);
  }
  EXPECT_NEAR(tw->time().time() - began, 1.0, 0.05);
  EXPECT_LT(worst, 1e-4f);
  EXPECT_GT(highest, 0.95f);
  EXPECT_FALSE(crossing.hasTraversed);
  EXPECT_FALSE(animator.GetBool("Vault"));
  EXPECT_FALSE(agent.isOnOffMeshLink());
  // On along its path.
  ASSERT_TRUE(StepUntil(
      [&] {
        return FlatDistance(zombie.transform().position(), goal.transform().position()) < 1.0f;
      },
      10.0));
}

// A link of a kind the zombie has no entry for lasts no time: the zombie is put at its end.
TEST_F(ZombieMovementTest, ALinkWithoutAnEntryIsCrossedAtOnce) {
  SceneObject& goal = TwoFloorsWithALink("Gap").goal;
  BuildNavigation();
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(-8, 0, 0), 90.0f);
  zombie.chaseBehaviour.CanChaseThisTarget(&goal.transform());
  ZombieOffMeshBehaviour& crossing = zombie.offmeshBehaviour;
  ASSERT_TRUE(StepUntil([&] { return crossing.isTraversing; }, 15.0));
  EXPECT_EQ(crossing.currentTransitDuration, 0.0f);
  tw.StepFrames(2);
  EXPECT_FALSE(crossing.isTraversing);
  const Vector3 at = zombie.transform().position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_GT(at.x, 1.0f);
}

}  // namespace
}  // namespace ghast::testing
