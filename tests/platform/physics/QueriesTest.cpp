/*
 * Checks what physics queries answer: rays, sphere casts, overlaps, closest points and bounds. The
 * fixture's tests share one scene along the Z axis, and their expected distances follow from its
 * measurements. Scene queries are expected to see a new, moved or relayered collider once a step
 * has run, so the tests step between such a change and the query. Two further tests build their
 * own worlds: one checks that a single step picks up each listed kind of change, the other that a
 * body switched off lets go of its colliders without a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace ghast::testing {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  // A wall facing -Z at z = 5, a ball at z = 10 behind it, a trigger slab at z = 2.
  void SetUp() override {
    // Along the Z axis the slab spans 1.9 to 2.1, the wall 5 to 6 and the ball 9 to 11. In x and y
    // the slab and the wall reach 2 m from the axis, the ball 1 m.
    wall = &Box("Wall", Vector3(0, 0, 5.5f), Vector3(4, 4, 1));
    ball = &Ball("Ball", Vector3(0, 0, 10), 1.0f, false);
    volume = &Box("Volume", Vector3(0, 0, 2), Vector3(4, 4, 0.2f), true);
    tw.StepFrames(1);
  }
  SceneObject* wall = nullptr;
  SceneObject* ball = nullptr;
  SceneObject* volume = nullptr;
};

TEST_F(QueriesTest, RayReportsTheNearestColliderWithPointAndNormal) {
  RaycastHit hit;
  // The direction is 2 long, yet the distance comes back as 5 and not 2.5: it is a length in the
  // world, not a multiple of the direction. With triggers included, the slab at 1.9 would be the
  // nearest hit.
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 0.5f, 0), Vector3(0, 0, 2), hit, 100.0f,
                               Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), wall->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.transform(), &wall->transform());
}

TEST_F(QueriesTest, RayHonoursDistanceMasksAndTheTriggerChoice) {
  wall->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  ball->SetLayer(LayerMask::NameToLayer("Zombie"));
  tw.StepFrames(1);
  struct Case {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    const SceneObject* expected;
  };
  const std::uint32_t zombie = LayerMask::GetMask({"Zombie"});
  // The wall's layer takes it out of the default mask, so without triggers the ray passes it and
  // meets the ball at 9. The 8.5 m ray ends before that surface, and an empty mask matches
  // nothing.
  const Case cases[] = {
      {"default layers skip Ignore Raycast, triggers hit", 100, Physics::kDefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal, volume},
      {"triggers ignored", 100, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore,
       ball},
      {"all layers meet the wall", 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore, wall},
      {"zombie layer only", 100, zombie, QueryTriggerInteraction::Collide, ball},
      {"too short", 8.5f, zombie, QueryTriggerInteraction::Collide, nullptr},
      {"no layers", 100, 0, QueryTriggerInteraction::Collide, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool any = Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, c.maxDistance,
                                      c.mask, c.triggers);
    EXPECT_EQ(any, c.expected != nullptr);
    EXPECT_EQ(hit.collider ? &hit.collider->sceneObject() : nullptr, c.expected);
  }
  // Turns triggers off for queries that follow the global setting. The last ray names no trigger
  // choice, so it skips the slab, and it reaches the ball because the wall is still on Ignore
  // Raycast.
  physics().queriesHitTriggers = false;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(&hit.collider->sceneObject(), ball);
}

TEST_F(QueriesTest, RayAllReportsEachColliderOnceNearestFirst) {
  // Starts at z = -1, so the front surfaces lie 2.9, 6 and 10 away. The ray also leaves through
  // the back of the shapes, which must add no second hit.
  const auto hits = Physics::RaycastAll(Vector3(0, 0, -1), Vector3(0, 0, 1), 100.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0].collider->sceneObject(), volume);
  EXPECT_EQ(&hits[1].collider->sceneObject(), wall);
  EXPECT_EQ(&hits[2].collider->sceneObject(), ball);
  EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
}

TEST_F(QueriesTest, RayStartingFromInsideAnotherColliderStillFindsWhatLiesAhead) {
  const auto hits = Physics::RaycastAll(Vector3(0, 0, 10), Vector3(0, 0, -1), 20.0f,
                                        Physics::kAllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_FALSE(hits.empty());
  // The ray starts at the ball's centre and meets the wall's back face at z = 6, 4 m on. Only the
  // last hit is checked, so the test leaves open whether the ball itself is reported too.
  EXPECT_EQ(&hits.back().collider->sceneObject(), wall);
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->sceneObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // From z = 3.5 the slab's face at 2.1 is 1.4 away and the wall's at 5 is 1.5 away, so a radius
  // of 1.6 touches both and 1.45 only the slab.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 3.5f), 1.6f)),
            (std::vector<std::string>{"Volume", "Wall"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 3.5f), 1.6f, Physics::kAllLayers,
                                         QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"Wall"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 3.5f), 1.45f)),
            (std::vector<std::string>{"Volume"}));
  // Entirely inside the ball counts as touching it.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 10), 0.1f)),
            (std::vector<std::string>{"Ball"}));
  EXPECT_TRUE(names(Physics::OverlapSphere(Vector3(20, 0, 0), 3.0f)).empty());

  // The list form answers the same and starts from an empty list every time.
  std::vector<Collider*> kept;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 3.5f), 1.6f, kept), 2);
  EXPECT_EQ(names(kept), (std::vector<std::string>{"Volume", "Wall"}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0, 0, 10), 0.1f, kept), 1);
  EXPECT_EQ(names(kept), (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(20, 0, 0), 3.0f, kept), 0);
  EXPECT_TRUE(kept.empty());
}

TEST_F(QueriesTest, SphereCastStopsWhereTheSphereFirstTouches) {
  RaycastHit hit;
  // At x = 1.8 the centre faces the wall's flat front, so the sphere stops its radius short of it:
  // 5 - 0.5 = 4.5. In the next cast, at x = 2.3, the centre passes 0.3 outside the edge at 2,
  // which is less than the radius, so it still touches.
  ASSERT_TRUE(Physics::SphereCast(Vector3(1.8f, 0, 0), 0.5f, Vector3(0, 0, 1), hit, 100.0f,
                                  Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(&hit.collider->sceneObject(), wall);
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.02f);
  // A sphere passing beside the wall's edge would touch it; a ray there would not.
  EXPECT_TRUE(Physics::SphereCast(Vector3(2.3f, 0, 0), 0.5f, Vector3(0, 0, 1), hit, 100.0f,
                                  Physics::kAllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::Raycast(Vector3(2.3f, 0, 0), Vector3(0, 0, 1), 7.0f, Physics::kAllLayers,
                                QueryTriggerInteraction::Ignore));
}

TEST_F(QueriesTest, MeshColliderAnswersRaysAndFollowsScale) {
  SceneObject& ground = tw->CreateObject("Ground");
  ground.transform().SetPosition(Vector3(0, -3, 0));
  ground.transform().SetLocalScale(Vector3(2, 1, 2));
  ground.AddComponent<MeshCollider>()->sharedMesh = std::make_shared<Mesh>(Mesh::Plane(10.0f));
  tw.StepFrames(1);
  RaycastHit hit;
  // The plane is 10 m square; scaled by 2 it reaches x = 9.
  ASSERT_TRUE(Physics::Raycast(Vector3(9, 0, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(&hit.collider->sceneObject(), &ground);
  EXPECT_NEAR(hit.point.y, -3.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // Half of the 10 m side is 5 m, doubled by the scale to 10, so x = 9 is over the plane and x =
  // 11 is not. Without the scale the ray at 9 would miss as well.
  EXPECT_FALSE(Physics::Raycast(Vector3(11, 0, 0), Vector3(0, -1, 0)));
}

TEST_F(QueriesTest, ClosestPointAndBoundsFollowTheShape) {
  auto* box = wall->GetComponent<BoxCollider>();
  EXPECT_EQ(box->ClosestPoint(Vector3(0, 0, 0)), Vector3(0, 0, 5));
  EXPECT_EQ(box->ClosestPoint(Vector3(0.5f, 0.5f, 5.5f)), Vector3(0.5f, 0.5f, 5.5f));
  auto* sphere = ball->GetComponent<SphereCollider>();
  EXPECT_NEAR(glm::length(sphere->ClosestPoint(Vector3(0, 5, 10)) - Vector3(0, 1, 10)), 0.0f,
              1e-5f);
  // No step follows, so the bounds must come from the transform as it is now. The sphere stays
  // round under uneven scale and takes the largest factor: radius 1 becomes 3 in x too.
  ball->transform().SetLocalScale(Vector3(1, 3, 1));
  EXPECT_NEAR(sphere->bounds().extents.x, 3.0f, 1e-5f);
  EXPECT_NEAR(box->bounds().size().z, 1.0f, 1e-5f);
}

TEST_F(QueriesTest, MovedCollidersAreFoundWhereTheyAreAfterTheNextStep) {
  wall->transform().SetPosition(Vector3(50, 0, 5.5f));
  tw.StepFrames(1);
  // The 7 m range stops short of the ball at 9, so only the wall's old place could give a hit.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 7.0f, Physics::kAllLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Raycast(Vector3(50, 0, 0), Vector3(0, 0, 1), 7.0f, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
}

// The physics looks again only at what may have changed since the last step: whatever the
// change, the next step's queries find the collider where and as it is now.
TEST(PhysicsChangesTest, WhatChangedBetweenStepsIsWhereTheNextStepFindsIt) {
  // Root, Carrier, Arm and Hand form a chain of parents, with the kinematic body on Carrier and
  // the sphere on Hand; Shelf stands apart at x = 10 with a scale of 2. A change high in the chain
  // must therefore reach a collider several levels down.
  struct Scene {
    SceneObject* root;
    SceneObject* carrier;
    SceneObject* arm;
    SceneObject* hand;
    SceneObject* shelf;
    SphereCollider* sphere;
  };
  struct Probe {
    Vector3 at;
    int layer;
    bool found;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    std::vector<Probe> probes;
  };
  // Looked up before this test builds a world. The probes shift a bit by it, so it has to be a
  // real layer number.
  const int zombie = LayerMask::NameToLayer("Zombie");
  // The sphere's radius is 0.5 and a probe adds 0.05, so at rest x = 1 is clear. Scaled by 4, or
  // set to 2 directly, the radius is 2, which takes in 1.5 but not 2.5. On the shelf the hand
  // keeps its local position of zero and lands at x = 10 with the radius doubled to 1, so 10.8 is
  // inside; unscaled it would end at 10.5 and miss.
  const Case cases[] = {
      {"nothing", [](Scene&) {}, {{{0, 0, 0}, 0, true}, {{1, 0, 0}, 0, false}}},
      {"the root scaled",
       [](Scene& s) { s.root->transform().SetLocalScale(Vector3(4)); },
       {{{1.5f, 0, 0}, 0, true}, {{2.5f, 0, 0}, 0, false}}},
      {"the radius grew",
       [](Scene& s) { s.sphere->radius = 2.0f; },
       {{{1.5f, 0, 0}, 0, true}, {{2.5f, 0, 0}, 0, false}}},
      {"the arm moved twice",
       [](Scene& s) {
         s.arm->transform().SetLocalPosition({1, 0, 0});
         s.arm->transform().SetLocalPosition({3, 0, 0});
       },
       {{{3, 0, 0}, 0, true}, {{1, 0, 0}, 0, false}, {{0, 0, 0}, 0, false}}},
      {"the hand was read between two moves of the arm",
       [](Scene& s) {
         s.arm->transform().SetLocalPosition({1, 0, 0});
         (void)s.hand->transform().position();
         s.arm->transform().SetLocalPosition({3, 0, 0});
       },
       {{{3, 0, 0}, 0, true}, {{1, 0, 0}, 0, false}}},
      {"the hand changed layer",
       [zombie](Scene& s) { s.hand->SetLayer(zombie); },
       {{{0, 0, 0}, zombie, true}, {{0, 0, 0}, 0, false}}},
      {"the hand went onto the scaled shelf",
       [](Scene& s) { s.hand->transform().SetParent(&s.shelf->transform(), false); },
       {{{10.8f, 0, 0}, 0, true}, {{0, 0, 0}, 0, false}}},
      {"the hand went onto the shelf and its carrier's body went away",
       [](Scene& s) {
         // With the reparenting first, the body goes away when the sphere is no longer under it,
         // though at the last step it still was.
         s.hand->transform().SetParent(&s.shelf->transform(), false);
         s.carrier->GetComponent<Rigidbody>()->SetEnabled(false);
       },
       {{{10.8f, 0, 0}, 0, true}, {{0, 0, 0}, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.SetFrameSeconds(0.02);
    Scene s{};
    s.root = &w->CreateObject("Root");
    s.carrier = &w->CreateObject("Carrier", &s.root->transform());
    s.carrier->AddComponent<Rigidbody>()->isKinematic = true;
    s.arm = &w->CreateObject("Arm", &s.carrier->transform());
    s.hand = &w->CreateObject("Hand", &s.arm->transform());
    s.sphere = s.hand->AddComponent<SphereCollider>();
    s.sphere->radius = 0.5f;
    s.shelf = &w->CreateObject("Shelf");
    s.shelf->transform().SetPosition({10, 0, 0});
    s.shelf->transform().SetLocalScale(Vector3(2));
    // Takes the unchanged scene into the physics first, so that what follows is met as a change
    // and not as part of the setup.
    w.StepFrames(2);
    c.change(s);
    w.StepFrames(1);
    PhysicsSystem& physics = PhysicsSystem::Of(w.world());
    for (const Probe& p : c.probes) {
      const auto found = physics.OverlapSphere(p.at, 0.05f, 1u << p.layer,
                                               QueryTriggerInteraction::Collide);
      EXPECT_EQ(std::count(found.begin(), found.end(), s.sphere) == 1, p.found)
          << "at " << p.at.x << " on layer " << p.layer;
    }
  }
}

// A body leaving lets go at once of every collider riding on it, also of one that was moved out
// from under it since the last step.
TEST(PhysicsChangesTest, ABodyLeavingLetsGoOfEveryColliderOnIt) {
  TestWorld w;
  w.SetFrameSeconds(0.02);
  SceneObject& carrier = w->CreateObject("Carrier");
  auto* body = carrier.AddComponent<Rigidbody>();
  body->isKinematic = true;
  auto* below = w->CreateObject("Below", &carrier.transform()).AddComponent<SphereCollider>();
  auto* moved = w->CreateObject("Moved", &carrier.transform()).AddComponent<BoxCollider>();
  moved->isTrigger = true;
  w.StepFrames(1);
  ASSERT_EQ(below->attachedRigidbody(), body);
  ASSERT_EQ(moved->attachedRigidbody(), body);
  // No step runs from here to the checks, so both attachments must be gone without one, also that
  // of the collider that has just left the hierarchy below the body.
  moved->transform().SetParent(nullptr);
  body->SetEnabled(false);
  EXPECT_EQ(below->attachedRigidbody(), nullptr);
  EXPECT_EQ(moved->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace ghast::testing
