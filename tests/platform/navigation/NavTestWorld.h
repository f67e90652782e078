#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Mesh.h"
#include "platform/core/World.h"
#include "platform/navigation/INavigationGeometrySource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceGeometry.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

namespace ghast::testing {

// A flat quad at height min.y from (min.x, min.z) to (max.x, max.z), facing up.
inline void AddFloor(NavMeshSourceGeometry& g, const Vector3& min, const Vector3& max) {
  const int b = static_cast<int>(g.vertices.size());
  for (const Vector3& v : {Vector3(min.x, min.y, min.z), Vector3(max.x, min.y, min.z),
                           Vector3(max.x, min.y, max.z), Vector3(min.x, min.y, max.z)})
    g.vertices.push_back(v);
  for (int i : {b, b + 3, b + 2, b, b + 2, b + 1}) g.indices.push_back(i);
}

inline void AddBox(NavMeshSourceGeometry& g, const Vector3& center, const Vector3& size) {
  NavigationGeometry::AppendBox(center, size, Matrix4(1.0f), g.vertices, g.indices);
}

// 20 x 20 m floor with a wall 12 m long, 1 m thick and 2 m high across its middle (x from -6 to
// 6 at z = 0): the way from z = -5 to z = 5 goes round one of the wall's ends.
inline NavMeshSourceGeometry FloorWithWall() {
  NavMeshSourceGeometry g;
  AddFloor(g, {-10, 0, -10}, {10, 0, 10});
  AddBox(g, {0, 1, 0}, {12, 2, 1});
  return g;
}

// Level geometry for scene builds: a mesh placed by its object's transform.
class TestGeometrySource final : public Component, public INavigationGeometrySource {
 public:
  Mesh mesh;
  NavMeshGeometrySource kind = NavMeshGeometrySource::RenderMeshes;

  NavMeshGeometrySource navigationGeometryKind() const override { return kind; }
  void AppendNavigationTriangles(std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const override {
    NavigationGeometry::AppendMesh(mesh, transform().localToWorldMatrix(), vertices, indices);
  }
};

// A TestWorld with its navigation system at hand and 50 frames a second.
class NavTest : public ::testing::Test {
 protected:
  NavTest() { tw.SetFrameSeconds(0.02); }

  NavigationSystem& nav() { return tw->GetOrAddSystem<NavigationSystem>(); }

  NavMeshAgent* SpawnAgent(const Vector3& position, const std::string& name = "Agent") {
    SceneObject& o = tw->CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<NavMeshAgent>();
  }

  // Steps frames until `done` holds, at most `seconds`; true when it came to hold.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = tw->time().unscaledTime() + seconds;
    while (tw->time().unscaledTime() < end) {
      tw.StepFrames(1);
      if (done()) return true;
    }
    return false;
  }

  TestWorld tw;
};

}  // namespace ghast::testing
