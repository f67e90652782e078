#include <gtest/gtest.h>

#include "platform/gl/Frustum.h"

namespace ghast {
namespace {

// A camera at the origin looking along +Z (the game's forward), 60 degrees tall, 16:9, drawing
// from 0.3 m to 100 m, with the same projection the cameras use.
TEST(Frustum, KeepsBoxesThatTouchTheViewAndDropsTheRest) {
  const Matrix4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
  const Frustum f(projection);
  struct Case {
    Vector3 centre;
    Vector3 extents;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 0.5f}, true},       // straight ahead
      {{0, 0, -10}, {0.5f, 0.5f, 0.5f}, false},     // behind
      {{30, 0, 10}, {0.5f, 0.5f, 0.5f}, false},     // far to the right
      {{11.5f, 0, 10}, {0.5f, 0.5f, 0.5f}, false},  // just past the right edge (~10.8 m out)
      {{11.5f, 0, 10}, {1.0f, 0.5f, 0.5f}, true},   // ... unless it reaches in
      {{0, 0, 150}, {1, 1, 1}, false},              // beyond the far plane
      {{0, 0, 99.5f}, {1, 1, 1}, true},             // straddles the far plane
      {{0, -20, 10}, {0.5f, 0.5f, 0.5f}, false},    // below
      {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, false},       // around the eye, short of the near plane
      {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, true},        // around the eye, through the near plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Intersects(Bounds{c.centre, c.extents}), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

}  // namespace
}  // namespace ghast
