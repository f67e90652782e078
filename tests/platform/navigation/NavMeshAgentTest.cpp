/*
 * Walks agents over a small navigation mesh, a floor with a wall and a detached island, and checks
 * their movement and path state. A test spawns an agent, gives it a destination, steps the world
 * for a time or until a condition holds, and reads the transform, path and velocity. A destination
 * is accepted at once but its path arrives with a later step, so tests step before they look at
 * the path. Several tests change the mesh, the clock, the parent or the enabled state in mid-walk
 * and check that agent and crowd keep up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"

namespace ghast::testing {
namespace {

// What remainingDistance reads while a path is pending and its length isn't known yet.
constexpr float kInf = std::numeric_limits<float>::infinity();

class NavMeshAgentTest : public NavTest {
 protected:
  NavMeshAgentTest() {
    NavMeshSourceGeometry g = FloorWithWall();
    AddFloor(g, {20, 0, -3}, {26, 0, 3});  // an island nobody can walk to
    // EXPECT, because ASSERT returns from the enclosing function and doesn't compile in a
    // constructor.
    EXPECT_TRUE(nav().Build(g));
  }
  // Distance alone isn't enough, since it also reads 0 for an agent whose path was dropped. The
  // velocity check waits until the agent has finished braking.
  bool Arrived(const NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() < 0.1f && glm::length(a.velocity()) < 0.05f;
  }
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallToItsDestination) {
  NavMeshAgent* agent = SpawnAgent({0, 0, -5});
  const Vector3 goal(0, 0, 5);
  ASSERT_TRUE(agent->SetDestination(goal));
  // No frame has run yet: the request is accepted, but there is neither a path nor a known
  // distance.
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), kInf);
  EXPECT_EQ(agent->destination(), goal);

  tw.StepFrames(1);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  const float first = agent->remainingDistance();
  // The straight line is 10 m, through the wall. Round an end near x = 6 it is about 2 × √(6² +
  // 5²), or 15.6 m, so a value above 15 shows the detour.
  EXPECT_GT(first, 15.0f);
  EXPECT_LT(first, 20.0f);
  EXPECT_NEAR(agent->path().corners.front().z, -5.0f, 0.2f);
  EXPECT_NEAR(agent->path().corners.back().z, 5.0f, 0.1f);

  float previous = first;
  bool shrank = true;
  bool crossedWall = false;
  // The condition also gathers evidence as the walk goes on: whether the agent was seen inside the
  // wall's strip, and whether the remaining distance ever rose by more than 5 cm between two
  // looks.
  const bool arrived = StepUntil(
      [&] {
        const Vector3 p = agent->transform().position();
        crossedWall |= std::abs(p.z) < 0.5f && std::abs(p.x) < 6.0f;
        const float left = agent->remainingDistance();
        shrank &= left <= previous + 0.05f;
        previous = left;
        return Arrived(*agent);
      },
      15.0);
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(crossedWall);
  EXPECT_TRUE(shrank);
  EXPECT_LT(glm::distance(agent->transform().position(), goal), 0.15f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  // About 17 m at 3.5 m/s, plus starting and easing in.
  EXPECT_LT(tw->time().time(), 8.0);
}

TEST_F(NavMeshAgentTest, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
  NavMeshAgent* agent = SpawnAgent({0, 0, -5});
  // The island has mesh of its own, so the destination is accepted; that it can't be reached shows
  // up later, in the path status.
  ASSERT_TRUE(agent->SetDestination({23, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(agent->hasPath());
  // The remaining distance runs to the end of the partial path, so the agent arrives there
  // although the destination lies beyond.
  ASSERT_TRUE(StepUntil([&] { return Arrived(*agent); }, 10.0));
  const Vector3 p = agent->transform().position();
  EXPECT_GT(p.x, 9.0f);  // at the floor's edge nearest the island
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshAgentTest, DestinationFarFromAnyMeshIsRefusedAndThePathKept) {
  NavMeshAgent* agent = SpawnAgent({0, 0, -5});
  ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
  tw.StepFrames(2);
  // No mesh lies near this point, so the call itself refuses it, and the earlier destination and
  // path stay in force.
  EXPECT_FALSE(agent->SetDestination({80, 0, 80}));
  EXPECT_EQ(agent->destination(), Vector3(5, 0, -5));
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, StopBrakesAndKeepsThePathResumeWalksOn) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(1.0);
  ASSERT_GT(glm::length(agent->velocity()), 3.0f);
  agent->Stop();
  EXPECT_TRUE(agent->isStopped());
  tw.StepSeconds(1.0);  // 3.5 m/s at 8 m/s² halts within half a second
  // Taken after the halt; the further second shows that the agent doesn't creep on along the path
  // it still holds.
  const Vector3 held = agent->transform().position();
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  tw.StepSeconds(1.0);
  EXPECT_LT(glm::distance(agent->transform().position(), held), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  // The way is 16 m long and about 3 m of it are walked, so a stopped agent must still report far
  // more than 5.
  EXPECT_GT(agent->remainingDistance(), 5.0f);

  agent->Resume();
  ASSERT_TRUE(StepUntil([&] { return Arrived(*agent); }, 10.0));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(8, 0, -5)), 0.15f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkThatFarFromTheDestination) {
  for (float stopping : {0.0f, 1.0f, 3.0f}) {
    NavMeshAgent* agent = SpawnAgent({-8, 0, -6});
    agent->stoppingDistance = stopping;
    ASSERT_TRUE(agent->SetDestination({8, 0, -6}));
    ASSERT_TRUE(StepUntil(
        [&] { return tw->time().time() > 0.5 && glm::length(agent->velocity()) < 0.01f; }, 10.0));
    // The walk runs along x, so the gap to the goal is a plain difference: a stopping distance of
    // 3 should end near x = 5.
    const float left = 8.0f - agent->transform().position().x;
    EXPECT_NEAR(left, stopping, 0.3f) << "stopping distance " << stopping;
    // Removed so that it doesn't stand in the way of the next round's agent, which walks the same
    // line.
    tw->DestroyNow(&agent->sceneObject());
  }
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(0.5);
  const Vector3 at = agent->transform().position();
  tw->time().SetTimeScale(0.0f);
  tw.StepSeconds(2.0);
  // Compared exactly, since with scaled time at zero not even a small drift is allowed.
  EXPECT_EQ(agent->transform().position(), at);
  tw->time().SetTimeScale(1.0f);
  tw.StepSeconds(0.5);
  // The destination outlasts the pause: half a second at 3.5 m/s is up to 1.75 m, so more than 1 m
  // is expected.
  EXPECT_GT(agent->transform().position().x, at.x + 1.0f);
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheCrowdAndEnablingJoinsAtTheTransform) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(0.5);
  EXPECT_EQ(nav().agentCount(), 1);

  agent->SetEnabled(false);
  EXPECT_EQ(nav().agentCount(), 0);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({8, 0, -5}));
  // Moved across the wall while out of the crowd. The steps must leave it there, and enabling must
  // pick up this place and not the one where it was disabled.
  agent->transform().SetPosition({-8, 0, 5});
  tw.StepSeconds(0.5);
  EXPECT_EQ(agent->transform().position(), Vector3(-8, 0, 5));

  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());  // a disabled agent forgets its path
  ASSERT_TRUE(agent->SetDestination({-4, 0, 5}));
  ASSERT_TRUE(StepUntil([&] { return Arrived(*agent); }, 5.0));
  EXPECT_NEAR(agent->transform().position().x, -4.0f, 0.15f);

  // Deactivating the whole object has to take the agent out of the crowd just as disabling the
  // component does.
  agent->sceneObject().SetActive(false);
  EXPECT_EQ(nav().agentCount(), 0);
  agent->sceneObject().SetActive(true);
  EXPECT_EQ(nav().agentCount(), 1);
  tw->DestroyNow(&agent->sceneObject());
  EXPECT_EQ(nav().agentCount(), 0);
  // The world must go on stepping after an agent was destroyed while it was in the crowd.
  tw.StepFrames(2);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffMovesOnlyTheSimulatedPosition) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  agent->updatePosition = false;
  agent->baseOffset = 1.0f;
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(1.0);
  // Exactly where it was spawned, while the simulated position below has gone over 2 m ahead.
  EXPECT_EQ(agent->transform().position(), Vector3(-8, 0, -5));
  EXPECT_GT(agent->nextPosition().x, -6.0f);
  // The agent stood 1 m below its transform (base offset), on the floor.
  EXPECT_NEAR(agent->nextPosition().y, 1.0f, 0.15f);
}

TEST_F(NavMeshAgentTest, BaseOffsetRaisesTheTransformAndRotationFollowsTheWalk) {
  NavMeshAgent* agent = SpawnAgent({-8, 1, -5});
  agent->baseOffset = 1.0f;
  // The walk along x needs a heading of 90, so there are 90 degrees to turn. At 120 degrees a
  // second, half a second takes off 60 and leaves 120.
  agent->transform().SetEulerAngles({0, 180, 0});  // facing away from the goal
  ASSERT_TRUE(agent->SetDestination({8, 1, -5}));
  tw.StepSeconds(0.5);
  // 120 degrees a second: half way round after half a second.
  EXPECT_NEAR(AngleBetween(agent->transform().forward(), axes::kForward), 120.0f, 25.0f);
  // 16 m at 3.5 m/s takes over 4.5 s, so the agent is still under way when its heading is checked.
  tw.StepSeconds(2.0);
  EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.15f);
  EXPECT_LT(AngleBetween(agent->transform().forward(), axes::kRight), 5.0f);

  agent->updateRotation = false;
  const Quaternion held = agent->transform().rotation();
  // This goal lies off the line walked so far and calls for a new heading, so an unchanged
  // rotation shows that the flag holds it.
  ASSERT_TRUE(agent->SetDestination({0, 1, -9}));
  tw.StepSeconds(1.0);
  EXPECT_EQ(agent->transform().rotation(), held);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(0.3);
  ASSERT_TRUE(agent->Warp({5, 0, 5}));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(5, 0, 5)), 0.15f);
  EXPECT_FALSE(agent->hasPath());
  // Zero and not infinity: no path is left and none is pending.
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_FALSE(agent->Warp({80, 0, 80}));
  // Gives a forgotten path or the refused warp the chance to move the agent, which must stay put.
  tw.StepSeconds(0.5);
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(5, 0, 5)), 0.15f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectTakesTheAgentAlongAndKeepsItsDestination) {
  // The wave spawner re-parents a released zombie under its spawn point.
  SceneObject& spawnPoint = tw->CreateObject("SpawnPoint");
  spawnPoint.transform().SetPosition({6, 0, 6});
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
  tw.StepSeconds(0.2);
  agent->transform().SetParent(&spawnPoint.transform(), false);
  // Local zero under the spawn point is (6, 0, 6) in the world, so the object jumps there without
  // a call to Warp, and the next step must bring the agent along.
  agent->transform().SetLocalPosition({0, 0, 0});
  tw.StepFrames(1);
  EXPECT_LT(glm::distance(agent->nextPosition(), Vector3(6, 0, 6)), 0.2f);
  ASSERT_TRUE(StepUntil([&] { return Arrived(*agent); }, 8.0));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(-8, 0, 8)), 0.15f);
}

TEST_F(NavMeshAgentTest, ResetPathClearsDestinationAndHalts) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  tw.StepSeconds(0.5);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  // Time to brake: 3.5 m/s at 8 m/s² takes about 0.44 s.
  tw.StepSeconds(1.0);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  EXPECT_LT(agent->transform().position().x, 0.0f);
}

TEST_F(NavMeshAgentTest, AgentsEnabledBeforeTheMeshJoinWhenItIsBuilt) {
  // A world of its own, because the fixture's already has a mesh.
  TestWorld fresh;
  fresh.SetFrameSeconds(0.02);
  SceneObject& o = fresh->CreateObject("Early");
  o.transform().SetPosition({-8, 0, -5});
  auto* agent = o.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({8, 0, -5}));
  EXPECT_EQ(
      fresh.log().CountText(
          "NavMeshAgent on 'Early': SetDestination needs an agent placed on a navigation mesh"),
      1u);
  EXPECT_FALSE(agent->SetDestination({8, 0, -5}));  // warned once, not every frame
  EXPECT_EQ(fresh.log().Count(LogLevel::Warning), 1u);

  ASSERT_TRUE(fresh->GetOrAddSystem<NavigationSystem>().Build(FloorWithWall()));
  // No frame has run since the build, so Build itself must place the agents that were waiting.
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({8, 0, -5}));
  fresh.StepSeconds(1.0);
  EXPECT_GT(o.transform().position().x, -6.0f);
}

TEST_F(NavMeshAgentTest, RebuildingTheMeshReplansAndFlagsThePathStale) {
  NavMeshAgent* agent = SpawnAgent({-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, 5}));
  tw.StepSeconds(0.5);
  EXPECT_FALSE(agent->isPathStale());
  const Vector3 at = agent->transform().position();
  ASSERT_TRUE(nav().Build(FloorWithWall()));
  // Checked before a step: the old path is kept but marked stale, and the agent already stands on
  // the new mesh where it was. The steps that follow bring the new path.
  EXPECT_TRUE(agent->isPathStale());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(glm::distance(agent->nextPosition(), at), 0.2f);
  ASSERT_TRUE(StepUntil([&] { return !agent->isPathStale(); }, 1.0));
  ASSERT_TRUE(StepUntil([&] { return Arrived(*agent); }, 10.0));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(8, 0, 5)), 0.15f);
}

TEST_F(NavMeshAgentTest, CrowdGrowsAndAgentsKeepTheirPaths) {
  const int initial = nav().crowdCapacity();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    agents.push_back(SpawnAgent({-9.0f + 0.0f, 0, -9.0f + 1.6f * float(i)}));
    // The lanes are 1.6 m apart; without avoidance the agents don't push each other off them.
    agents.back()->obstacleAvoidanceType = ObstacleAvoidanceType::NoObstacleAvoidance;
    ASSERT_TRUE(agents.back()->SetDestination({9.0f, 0, -9.0f + 1.6f * float(i)}));
  }
  tw.StepSeconds(0.5);
  std::vector<Vector3> before;
  for (auto* a : agents) before.push_back(a->transform().position());
  // Fill past the first capacity with bystanders in the far corner.
  for (int i = 0; i < initial; ++i) SpawnAgent({9.0f, 0, 9.0f});
  EXPECT_GT(nav().crowdCapacity(), initial);
  EXPECT_EQ(nav().agentCount(), 10 + initial);
  // No frame has run since the positions were noted, so a shift here could come just from growing
  // the crowd, which has to carry over both places and paths.
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(agents[i]->hasPath());
    EXPECT_LT(glm::distance(agents[i]->nextPosition(), before[i]), 0.01f);
  }
  // Having kept a path isn't enough: the agents must also walk on, up to 1.75 m in this time.
  tw.StepSeconds(0.5);
  for (std::size_t i = 0; i < agents.size(); ++i)
    EXPECT_GT(agents[i]->transform().position().x, before[i].x + 1.0f) << i;
}

}  // namespace
}  // namespace ghast::testing
