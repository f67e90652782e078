/*
 * Checks two visual aids tied to zombies: the minimap icon hung on a released zombie, and the
 * debug lines from a chaser to its target. The first test sets up the minimap's template and icon
 * entry before it makes any zombie, then counts children named "MinimapIcon" after each
 * activation. The second steps the world frame by frame and reads the lines gathered by a
 * collector component, switching the drawing flags between steps to see which lines disappear.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "kit/fps/gc_Minimap.h"
#include "platform/content/Template.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"
#include "zombies/SpawnHelper.h"

namespace ghast::testing {
namespace {

class ZombieMarkersTest : public ZombieWorldTest {};

// The minimap marks the scene's zombies itself; a zombie a wave spawner releases later asks for
// its marker when it is wired, once.
TEST_F(ZombieMarkersTest, AReleasedZombieGetsItsMinimapMarkerOnce) {
  std::vector<ContentError> errors;
  auto icon = Template::FromJson(Json::parse(R"({"objects": [{"id": 1, "name": "Icon",
      "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}},
                     {"type": "MeshRenderer", "fields": {"materials": ["materials/ZombieEyes.json"]}}]}]})"),
                                 "Icon", errors);
  ASSERT_TRUE(icon && errors.empty());
  auto* minimap = tw->CreateObject("Minimap").AddComponent<gc_Minimap>();
  minimap->minimapIconTemplate = AssetRef<Template>("Icon", icon);
  minimap->minimapIcons = {MinimapIcon{"GhastZombie", Color(1, 0, 0, 1), 2.0f}};
  SceneObject& target = tw->CreateObject("Spawner Target");
  auto markers = [](GhastZombieStateManager& z) {
    std::vector<Transform*> found;
    for (Transform* child : z.transform().children())
      if (child->sceneObject().name() == "MinimapIcon") found.push_back(child);
    return found;
  };

  // With no SpawnHelper attached, this zombie is the control: making it while the minimap is set
  // up gives it no marker.
  GhastZombieStateManager& placed = MakeZombie({}, "Placed");
  EXPECT_TRUE(markers(placed).empty());

  GhastZombieStateManager& released = MakeZombie({}, "Released");
  // Deactivated first, so that the helper is already initialised when the object becomes active
  // again.
  released.sceneObject().SetActive(false);
  released.sceneObject().AddComponent<SpawnHelper>()->Initialize(&target.transform(), 0, nullptr,
                                                                 nullptr);
  released.sceneObject().SetActive(true);
  std::vector<Transform*> found = markers(released);
  // Stops the test here on a wrong count, because found[0] is read next.
  ASSERT_EQ(found.size(), 1u);
  Transform& marker = *found[0];
  EXPECT_EQ(marker.localPosition(), Vector3(0, 2, 0));
  EXPECT_LT(glm::distance(marker.localEulerAngles(), Vector3(90, 0, 0)), 1e-3f);
  // The scale and the colour below come from the "GhastZombie" entry in minimapIcons.
  EXPECT_EQ(marker.localScale(), Vector3(2.0f));
  EXPECT_EQ(marker.sceneObject().GetComponent<Renderer>()->material()->color(), Color(1, 0, 0, 1));

  // A second activation must not add another icon, so the count stays at one.
  released.sceneObject().SetActive(false);
  released.sceneObject().SetActive(true);
  EXPECT_EQ(markers(released).size(), 1u);
}

// Lines drawn for the development views last one frame, so a component that runs late in the
// frame collects them.
class LineCollector : public Behaviour {
 public:
  std::vector<DebugLines::Line> lines;
  // Replaces the previous frame's copy, so a frame without drawing leaves the list empty.
  void LateUpdate() override { lines = DebugLines::Of(world()).lines(); }
};

TEST_F(ZombieMarkersTest, TheDebugDrawingShowsTheChasersPathWhileTheLinesAreWanted) {
  Floor();
  // Stands at z = 4, between the zombie at z = 0 and the goal at z = 9, so the path has to bend.
  Block("Wall", Vector3(0, 1, 4), Vector3(8, 2, 0.4f));
  SceneObject& goal = tw->CreateObject("Goal");
  goal.transform().SetPosition(Vector3(0, 0, 9));
  BuildNavigation();
  auto* collector = tw->CreateObject("Collector").AddComponent<LineCollector>();
  GhastZombieStateManager& zombie = WalkingZombie(Vector3(0, 0, 0));
  zombie.chaseBehaviour.CanChaseThisTarget(&goal.transform());
  tw.StepFrames(10);
  EXPECT_TRUE(collector->lines.empty());  // no development view

  DebugLines::Of(tw.world()).enabled = true;
  tw.StepFrames(1);
  const std::vector<Vector3>& corners = zombie.GetComponent<NavMeshAgent>()->path().corners;
  ASSERT_GE(corners.size(), 3u);  // round the wall
  // Three corners give two path segments plus one line to the target, three lines in all.
  ASSERT_EQ(collector->lines.size(), corners.size());
  for (std::size_t i = 1; i < corners.size(); ++i) {
    EXPECT_EQ(collector->lines[i - 1].color, Color(0, 1, 1, 1));
    EXPECT_LT(glm::distance(collector->lines[i - 1].end, corners[i]), 0.05f);
  }
  const DebugLines::Line& toEnd = collector->lines.back();
  EXPECT_EQ(toEnd.color, Color(0, 1, 0, 1));
  EXPECT_LT(glm::distance(toEnd.end, corners.back()), 0.05f);

  zombie.drawGizmos.drawPathToCurrentTarget = false;
  tw.StepFrames(1);
  EXPECT_EQ(collector->lines.size(), 1u);
  zombie.drawGizmos.drawLineToCurrentTarget = false;
  tw.StepFrames(1);
  EXPECT_TRUE(collector->lines.empty());

  // The direct line stays off, so the path is switched back on; otherwise the list would be empty
  // whether or not the zombie died.
  zombie.drawGizmos.drawPathToCurrentTarget = true;
  zombie.ZombieHealthStats.onDamage(1000);  // the agent goes with the death
  tw.StepFrames(2);
  EXPECT_TRUE(collector->lines.empty());
}

}  // namespace
}  // namespace ghast::testing
