/*
 * Checks transform maths on small trees in a TestWorld: world poses built from local values,
 * reparenting, Euler angles, directions, and the version by which a reader notices that a pose may
 * have changed. Forward is +Z, right is +X and up is +Y, with angles in degrees. World values are
 * cached, so some tests read a value first, change an ancestor and read again, to show that the
 * change reaches the descendants.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

// Compares each component on its own, so a failure names the axis, and a mismatch does not stop
// the test. The tolerance absorbs the rounding of rotations.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
 protected:
  TestWorld tw;
};

TEST_F(TransformTest, NestedWorldValuesFollowTheParent) {
  SceneObject& parent = tw->CreateObject("Parent");
  SceneObject& child = tw->CreateObject("Child", &parent.transform());
  SceneObject& grandchild = tw->CreateObject("Grandchild", &child.transform());
  child.transform().SetLocalPosition({0, 0, 2});
  grandchild.transform().SetLocalPosition({1, 0, 0});

  parent.transform().SetPosition({10, 0, 0});
  // The offsets add up while nothing is turned: (10,0,0) + (0,0,2) + (1,0,0).
  ExpectNear(grandchild.transform().position(), {11, 0, 2});

  // A quarter turn to the right: forward (+Z) becomes +X, right (+X) becomes -Z.
  parent.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(child.transform().position(), {12, 0, 0});
  // The offset from the parent, (1,0,2), turns into (2,0,-1) and is added to (10,0,0).
  ExpectNear(grandchild.transform().position(), {12, 0, -1});
  ExpectNear(grandchild.transform().forward(), {1, 0, 0});

  parent.transform().SetLocalScale({2, 2, 2});
  // The scale doubles the turned offset (2,0,-1) to (4,0,-2); the parent's own position does not
  // change.
  ExpectNear(grandchild.transform().position(), {14, 0, -2});
  ExpectNear(grandchild.transform().lossyScale(), {2, 2, 2});
  ExpectNear(grandchild.transform().InverseTransformPoint({14, 0, -2}), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  SceneObject& parent = tw->CreateObject("Parent");
  parent.transform().SetPosition({5, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});

  SceneObject& stays = tw->CreateObject("Stays");
  stays.transform().SetPosition({5, 0, 4});
  stays.transform().SetParent(&parent.transform(), true);
  ExpectNear(stays.transform().position(), {5, 0, 4});
  ExpectNear(stays.transform().lossyScale(), {1, 1, 1});
  ExpectNear(stays.transform().forward(), {0, 0, 1});
  // In world space the object is (0,0,4) away from the parent. Undoing the quarter turn gives
  // (-4,0,0), and undoing the scale of 2 gives (-2,0,0).
  ExpectNear(stays.transform().localPosition(), {-2, 0, 0});

  SceneObject& keepsLocal = tw->CreateObject("KeepsLocal");
  keepsLocal.transform().SetPosition({0, 0, 1});
  keepsLocal.transform().SetParent(&parent.transform(), false);
  ExpectNear(keepsLocal.transform().localPosition(), {0, 0, 1});
  // The local (0,0,1) is doubled, turned to (2,0,0) and added to the parent's (5,0,0).
  ExpectNear(keepsLocal.transform().position(), {7, 0, 0});

  keepsLocal.transform().SetParent(nullptr, true);
  ExpectNear(keepsLocal.transform().position(), {7, 0, 0});
  EXPECT_EQ(keepsLocal.transform().parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 euler;
  };
  const Case cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}},
                        {{10, 20, 30}}, {{350, 200, 10}}, {{80, 270, 45}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.euler.x, c.euler.y, c.euler.z}));
    const Quaternion q = QuaternionFromEuler(c.euler);
    const Vector3 back = EulerFromQuaternion(q);
    // Compares the rotations and not the angles, because different Euler triples can describe the
    // same rotation.
    EXPECT_LT(AngleBetween(QuaternionFromEuler(back), q), 0.01f);
  }
  // Pitching up 90 degrees is a gimbal corner: the yaw carries the roll.
  EXPECT_LT(AngleBetween(QuaternionFromEuler(EulerFromQuaternion(QuaternionFromEuler({90, 30, 0}))),
                         QuaternionFromEuler({90, 30, 0})),
            0.05f);
}

TEST_F(TransformTest, DirectionsAndLookAt) {
  Transform& t = tw->CreateObject("Eye").transform();
  ExpectNear(t.forward(), {0, 0, 1});
  ExpectNear(t.right(), {1, 0, 0});
  ExpectNear(t.up(), {0, 1, 0});
  t.SetPosition({1, 1, 1});
  // The target is directly behind, the half turn where up could flip; it has to stay +Y.
  t.LookAt({1, 1, -5});
  ExpectNear(t.forward(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  t.LookAt({4, 5, 1});
  // The target minus the position: (4,5,1) - (1,1,1).
  ExpectNear(t.forward(), glm::normalize(Vector3(3, 4, 0)));
  // Pitch down is a positive rotation about X, as the camera code expects.
  t.SetEulerAngles({30, 0, 0});
  EXPECT_LT(t.forward().y, 0.0f);
}

TEST_F(TransformTest, CachedValuesRefreshAfterAnAncestorMoves) {
  SceneObject& a = tw->CreateObject("A");
  SceneObject& b = tw->CreateObject("B", &a.transform());
  SceneObject& c = tw->CreateObject("C", &b.transform());
  // Without this first read nothing would be cached, and the checks below could pass even if a
  // move failed to refresh old values.
  ExpectNear(c.transform().position(), {0, 0, 0});  // caches c, b, a
  a.transform().SetPosition({0, 3, 0});
  b.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(c.transform().position(), {1, 3, 0});
  // Moves the top alone, so the change has to pass through B, which is itself untouched, to reach
  // C.
  a.transform().Translate({0, 0, 1});
  ExpectNear(c.transform().position(), {1, 3, 1});
}

// Whoever read a transform's world values and kept its version sees a different version after
// any change that can move it, however many changes came before the next read.
TEST_F(TransformTest, VersionMovesOnEveryChangeThatCanMoveTheTransform) {
  struct Case {
    const char* name;
    std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& other)> change;
    // Whether the leaf's version is expected to differ after the change.
    bool moves;
  };
  const Case cases[] = {
      {"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, false},
      {"a sibling of the root moved",
       [](Transform&, Transform&, Transform&, Transform& o) { o.SetLocalPosition({1, 0, 0}); },
       false},
      {"the leaf turned",
       [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalEulerAngles({0, 90, 0}); },
       true},
      {"the root scaled",
       [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalScale(Vector3(2)); }, true},
      {"the middle moved twice",
       [](Transform&, Transform& m, Transform&, Transform&) {
         // Two moves with no read between them: a version that merely flipped would be back at its
         // old value and hide both.
         m.SetLocalPosition({1, 0, 0});
         m.SetLocalPosition({2, 0, 0});
       },
       true},
      {"the leaf moved, was read and the root moved",
       [](Transform& r, Transform&, Transform& l, Transform&) {
         // The read in the middle refreshes the leaf's cache, and the root's later move still has
         // to show.
         l.SetLocalPosition({1, 0, 0});
         (void)l.position();
         r.SetLocalPosition({0, 1, 0});
       },
       true},
      {"the middle went under another parent",
       [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so that one change does not carry over into the next.
    TestWorld w;
    Transform& root = w->CreateObject("Root").transform();
    Transform& mid = w->CreateObject("Mid", &root).transform();
    Transform& leaf = w->CreateObject("Leaf", &mid).transform();
    Transform& other = w->CreateObject("Other").transform();
    (void)leaf.localToWorldMatrix();
    // Taken after the matrix was read, so the leaf is up to date and the version stands for values
    // a reader really saw.
    const std::uint32_t seen = leaf.version();
    c.change(root, mid, leaf, other);
    // Checks only whether the version differs, since the size of the step is not part of the rule.
    EXPECT_EQ(leaf.version() != seen, c.moves);
  }
}

}  // namespace
}  // namespace ghast::testing
