/*
 * Runs one zombie round a three-point patrol path for 45 seconds of world time and checks where it
 * stops, in what order and for how long. The loop steps a single frame at a time and records each
 * change into Patrolling and each new "Destination Reached" log entry. The two lists are compared
 * only after the run. The path is built first, because the zombie's setup callback hands over a
 * pointer to it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "zombies/WaypointsPath.h"

namespace ghast::testing {
namespace {

class ZombiePatrolTest : public ZombieWorldTest {
 protected:
  WaypointsPath& Path(const std::vector<Vector3>& points) {
    SceneObject& root = tw->CreateObject("Patrol Path");
    // The root stays inactive while the component is added and its list filled, so the path
    // becomes active only with all its waypoints in place.
    root.SetActive(false);
    auto* path = root.AddComponent<WaypointsPath>();
    for (std::size_t i = 0; i < points.size(); ++i) {
      SceneObject& point = tw->CreateObject("Waypoint " + std::to_string(i), &root.transform());
      point.transform().SetPosition(points[i]);
      path->waypoints.emplace_back(&point.transform());
    }
    root.SetActive(true);
    return *path;
  }
};

// The waypoint nearest to where the zombie stands.
int Nearest(const WaypointsPath& path, const Vector3& at) {
  // An empty path gives -1, which the caller would cast to an index, so the path needs a waypoint.
  // On a tie the lower index wins.
  int best = -1;
  float bestDistance = 1e9f;
  for (std::size_t i = 0; i < path.waypoints.size(); ++i) {
    const float d = glm::distance(path.waypoints[i]->position(), at);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

TEST_F(ZombiePatrolTest, IdlesForTheDelayThenWalksTheWaypointsInOrderAndStartsOver) {
  Floor();
  WaypointsPath& path = Path({{0, 0, -2}, {5, 0, -2}, {5, 0, 3}});
  BuildNavigation();
  GhastZombieStateManager& zombie = WalkingZombie(
      Vector3(0, 0, -7), 0.0f,
      [&](SceneObject&, GhastZombieStateManager& z) { z.patrolBehaviour.PatrolPath = &path; });

  struct Arrival {
    int waypoint;
    double at;
    float off;
  };
  std::vector<Arrival> arrivals;
  std::vector<double> patrolStarts;
  ZombieStates last = zombie.currentZombieState;
  std::size_t reached = 0;
  while (tw->time().time() < 45.0) {
    tw.StepFrames(1);
    if (zombie.currentZombieState != last && zombie.currentZombieState == ZombieStates::Patrolling)
      patrolStarts.push_back(tw->time().time());
    last = zombie.currentZombieState;
    // An arrival shows up as a rise in the message count, so the position is sampled in the same
    // frame.
    const std::size_t now = tw.log().CountText("Destination Reached");
    if (now != reached) {
      reached = now;
      const Vector3 at = zombie.transform().position();
      const int waypoint = Nearest(path, at);
      arrivals.push_back(
          {waypoint, tw->time().time(),
           FlatDistance(at, path.waypoints[static_cast<std::size_t>(waypoint)]->position())});
      EXPECT_EQ(zombie.currentZombieState, ZombieStates::Idle);
    }
  }

  // Start 0 ends the first idle, so arrival i pairs with start i + 1, and four arrivals need five
  // starts.
  ASSERT_GE(patrolStarts.size(), 5u);
  EXPECT_NEAR(patrolStarts[0], 3.0, 0.05);  // the first idle lasts the patrol delay
  ASSERT_GE(arrivals.size(), 4u);
  std::vector<int> order;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    SCOPED_TRACE("arrival " + std::to_string(i));
    order.push_back(arrivals[i].waypoint);
    EXPECT_LT(arrivals[i].off, 0.85f);  // its own trigger, not one passed on the way
    // Every arrival idles the zombie for the delay before it walks on.
    ASSERT_GT(patrolStarts.size(), i + 1);
    // An arrival at 10.0 needs a start between 12.95 and 13.05. One too close to the end of the
    // run would have no start and fail the assertion above.
    EXPECT_NEAR(patrolStarts[i + 1] - arrivals[i].at, 3.0, 0.05);
  }
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(tw.log().Count(LogLevel::Warning) + tw.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ghast::testing
