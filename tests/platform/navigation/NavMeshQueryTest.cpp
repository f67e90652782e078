/*
 * Checks the static NavMesh queries against a mesh built directly from triangles, with no scene
 * objects involved. The fixture builds that mesh into the world's navigation system before each
 * test body runs, and the queries find it without being handed it. The last test starts from a
 * bare world instead, to pin down the answers when there is no navigation system and when there is
 * one without a built mesh.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"
#include "platform/navigation/NavMesh.h"

namespace ghast::testing {
namespace {

class NavMeshQueryTest : public NavTest {
 protected:
  NavMeshQueryTest() {
    NavMeshSourceGeometry g = FloorWithWall();
    AddFloor(g, {20, 0, -3}, {26, 0, 3});  // an island nobody can walk to
    EXPECT_TRUE(nav().Build(g));
  }
};

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
  struct Case {
    const char* what;
    Vector3 source;
    float maxDistance;
    bool found;
  };
  // The same point 1.5 m up is found with a reach of 2 m and missed with 1 m. The wall's faces lie
  // at z = -0.5 and 0.5, so 0.5 m from its centre reaches no further than its own surface.
  const Case cases[] = {
      {"on the floor", {3, 0, -5}, 0.5f, true},
      {"above the floor", {3, 1.5f, -5}, 2.0f, true},
      {"above, out of reach", {3, 1.5f, -5}, 1.0f, false},
      {"beside the floor", {11, 0, 0}, 2.0f, true},
      {"inside the wall", {0, 0, 0}, 0.5f, false},
      {"far away", {60, 0, 60}, 5.0f, false},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavMesh::AllAreas), c.found)
        << c.what;
    EXPECT_EQ(hit.hit, c.found) << c.what;
    if (!c.found) continue;
    EXPECT_LE(hit.distance, c.maxDistance) << c.what;
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << c.what;
    EXPECT_EQ(hit.mask, 1 << NavMesh::GetAreaFromName("Walkable")) << c.what;
  }
}

TEST_F(NavMeshQueryTest, CalculatePathGoesRoundTheWallAndTellsCompleteFromPartial) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().z, -5.0f, 0.1f);
  EXPECT_NEAR(path.corners.back().z, 5.0f, 0.1f);
  // Round a wall end: 6 m half length plus about the agent radius.
  EXPECT_GT(path.Length(), 2.0f * std::sqrt(6.5f * 6.5f + 5.0f * 5.0f) - 0.2f);
  // Skips the two end points; every bend between them must clear the wall's end at x = 6.
  for (std::size_t i = 1; i + 1 < path.corners.size(); ++i)
    EXPECT_GT(std::abs(path.corners[i].x), 6.2f);

  // The island starts at x = 20. An unreachable goal on the mesh still returns true, with a path
  // that stops on the main floor.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {23, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, 10.0f);

  // The path object is reused, so a failed query has to clear the corners left by the previous
  // one.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {80, 0, 80}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, AreaMaskWithoutWalkableFindsNothing) {
  NavMeshHit hit;
  const int jumpOnly = 1 << NavMesh::GetAreaFromName("Jump");
  EXPECT_FALSE(NavMesh::SamplePosition({3, 0, -5}, hit, 1.0f, jumpOnly));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, jumpOnly, path));
}

TEST(NavMeshQueryWithoutMeshTest, QueriesAnswerNothing) {
  TestWorld tw;
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  // A navigation system that has built nothing must answer like no system at all.
  tw->GetOrAddSystem<NavigationSystem>();
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace ghast::testing
