/*
 * Covers off-mesh links from the bake to the crossing. Each test adds links to a scene of two
 * separate floors, bakes with RebuildFromScene, then either sends an agent over or asks for a path
 * directly. A link joins the mesh only at a bake, so the order of AddLink and RebuildFromScene
 * matters. An agent that reaches a link stops there until CompleteOffMeshLink is called, and then
 * goes on along its path.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "platform/navigation/OffMeshLink.h"

namespace ghast::testing {
namespace {

// Two 10 m floors with a 2 m gap between them (x from -1 to 1), bridged only by a link whose
// ends stand on the floors' eroded edges.
class OffMeshLinkTest : public NavTest {
 protected:
  // The 10 m planes are centred at x = -6 and 6, so they cover -11 to -1 and 1 to 11. They are
  // marked navigation static for the scene build, which is left to each test so that it can add
  // its links first.
  OffMeshLinkTest() {
    for (float x : {-6.0f, 6.0f}) {
      SceneObject& floor = tw->CreateObject("Floor");
      floor.SetNavigationStatic(true);
      floor.transform().SetPosition({x, 0, 0});
      floor.AddComponent<TestGeometrySource>()->mesh = Mesh::Plane(10.0f);
    }
  }

  // Places the ends 0.6 m in from the floor edges at x = -1 and 1. The start is on the negative
  // side, so a one-way link leads towards +x.
  OffMeshLink* AddLink(bool biDirectional = true) {
    SceneObject& o = tw->CreateObject("Fence");
    SceneObject& a = tw->CreateObject("Start", &o.transform());
    SceneObject& b = tw->CreateObject("End", &o.transform());
    a.transform().SetPosition({-1.6f, 0, 0});
    b.transform().SetPosition({1.6f, 0, 0});
    auto* link = o.AddComponent<OffMeshLink>();
    link->startTransform = &a.transform();
    link->endTransform = &b.transform();
    link->biDirectional = biDirectional;
    return link;
  }

  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  // The agent is returned even when it never reached the link within 6 seconds, so a caller that
  // depends on it should check isOnOffMeshLink itself.
  NavMeshAgent* WalkOntoLink(const Vector3& from, const Vector3& to) {
    NavMeshAgent* agent = SpawnAgent(from);
    EXPECT_TRUE(agent->SetDestination(to));
    EXPECT_TRUE(StepUntil([&] { return agent->isOnOffMeshLink(); }, 6.0));
    return agent;
  }
};

TEST_F(OffMeshLinkTest, AgentWaitsOnTheLinkUntilItsOwnerCompletesIt) {
  OffMeshLink* link = AddLink();
  ASSERT_TRUE(nav().RebuildFromScene());
  NavMeshAgent* agent = WalkOntoLink({-8, 0, 0}, {8, 0, 0});
  ASSERT_TRUE(agent->isOnOffMeshLink());

  // Held by value, so the end points can still be compared after the link is completed and the
  // agent's own data turns invalid.
  const OffMeshLinkData data = agent->currentOffMeshLinkData();
  EXPECT_TRUE(data.valid);
  EXPECT_TRUE(data.activated);
  EXPECT_EQ(data.offMeshLink.get(), link);
  EXPECT_EQ(data.owner.get(), &link->sceneObject());
  EXPECT_LT(glm::distance(data.startPos, Vector3(-1.6f, 0, 0)), 0.3f);
  EXPECT_LT(glm::distance(data.endPos, Vector3(1.6f, 0, 0)), 0.3f);
  EXPECT_LT(glm::distance(agent->transform().position(), data.startPos), 0.01f);
  EXPECT_TRUE(agent->hasPath());

  // It does not cross by itself.
  tw.StepSeconds(2.0);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  EXPECT_LT(glm::distance(agent->transform().position(), data.startPos), 0.01f);
  EXPECT_EQ(agent->velocity(), Vector3(0.0f));
  EXPECT_EQ(agent->desiredVelocity(), Vector3(0.0f));

  // The owner moves it across over a second; the navigation step leaves the transform alone.
  float drift = 0.0f;
  // Fifty frames of 0.02 s make one second. The sine adds an arc that peaks 1 m up at i = 25. The
  // position is written before each frame, so a navigation step that moved the agent would show up
  // in drift, which keeps the worst case.
  for (int i = 1; i <= 50; ++i) {
    const float t = float(i) / 50.0f;
    const Vector3 placed =
        glm::mix(data.startPos, data.endPos, t) + Vector3(0, std::sin(t * 3.14159f), 0);
    agent->transform().SetPosition(placed);
    tw.StepFrames(1);
    drift = std::max(drift, glm::distance(agent->transform().position(), placed));
  }
  EXPECT_LT(drift, 1e-5f);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  // Standing at the far end is not enough to leave the link; only this call ends the crossing.
  agent->CompleteOffMeshLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_FALSE(agent->currentOffMeshLinkData().valid);
  EXPECT_LT(glm::distance(agent->transform().position(), data.endPos), 0.01f);

  // No new destination is set: the agent walks the rest of the path it already had.
  ASSERT_TRUE(StepUntil([&] { return agent->remainingDistance() < 0.1f; }, 5.0));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(8, 0, 0)), 0.15f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(OffMeshLinkTest, CrossingFromTheEndSideNeedsATwoWayLinkAndSwapsTheEnds) {
  for (bool biDirectional : {true, false}) {
    SCOPED_TRACE(biDirectional ? "two-way" : "one-way");
    OffMeshLink* link = AddLink(biDirectional);
    ASSERT_TRUE(nav().RebuildFromScene());
    NavMeshAgent* agent = SpawnAgent({8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-8, 0, 0}));
    // In the one-way pass this wait is expected to run its full 6 seconds, which gives the agent
    // time to show that it does not cross.
    const bool onLink = StepUntil([&] { return agent->isOnOffMeshLink(); }, 6.0);
    EXPECT_EQ(onLink, biDirectional);
    if (onLink) {
      const OffMeshLinkData data = agent->currentOffMeshLinkData();
      EXPECT_LT(glm::distance(data.startPos, Vector3(1.6f, 0, 0)), 0.3f);
      EXPECT_LT(glm::distance(data.endPos, Vector3(-1.6f, 0, 0)), 0.3f);
    } else {
      EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
      EXPECT_GT(agent->transform().position().x, 1.0f);
    }
    // Both objects must go before the next pass, or its rebuild would still find the two-way link
    // and the one-way case would prove nothing.
    tw->DestroyNow(&agent->sceneObject());
    tw->DestroyNow(&link->sceneObject());
  }
}

TEST_F(OffMeshLinkTest, DeactivatedLinkIsLeftOutOfNewPaths) {
  OffMeshLink* link = AddLink();
  ASSERT_TRUE(nav().RebuildFromScene());
  // The flag is changed after the build and no rebuild follows, here or when it is set back, so
  // new paths have to respect it on the mesh as baked.
  link->activated = false;
  NavMeshAgent* agent = SpawnAgent({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  // Paths are not ready as soon as they are requested, so the status is read only once the request
  // is no longer pending.
  ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);

  link->activated = true;
  tw.StepFrames(1);
  ASSERT_TRUE(agent->SetDestination({8, 0, 0.5f}));
  ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(OffMeshLinkTest, DestinationSetWhileOnTheLinkIsTakenUpAfterIt) {
  AddLink();
  ASSERT_TRUE(nav().RebuildFromScene());
  NavMeshAgent* agent = WalkOntoLink({-8, 0, 0}, {8, 0, 0});
  // The request is accepted but stays pending while the agent is on the link; it must neither pull
  // the agent off nor get lost.
  ASSERT_TRUE(agent->SetDestination({6, 0, 4}));
  EXPECT_TRUE(agent->pathPending());
  tw.StepSeconds(0.5);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  agent->CompleteOffMeshLink();
  ASSERT_TRUE(
      StepUntil([&] { return agent->remainingDistance() < 0.1f && !agent->pathPending(); }, 5.0));
  EXPECT_LT(glm::distance(agent->transform().position(), Vector3(6, 0, 4)), 0.15f);
}

TEST_F(OffMeshLinkTest, LinkAddedAfterTheBuildCountsFromTheNextBuild) {
  ASSERT_TRUE(nav().RebuildFromScene());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

  AddLink();
  // The same query as before, with the link now in the scene but not yet in the mesh, so the
  // answer must not change.
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_TRUE(nav().RebuildFromScene());
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Jump areas cost twice their length, but the link is the only way.
  EXPECT_NEAR(path.Length(), 16.0f, 0.5f);
}

}  // namespace
}  // namespace ghast::testing
