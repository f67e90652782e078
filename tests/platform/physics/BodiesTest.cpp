/*
 * Tests how rigidbodies, their colliders and their objects' transforms stay in step. Tests set up
 * a scene, step frames of 0.02 s, and compare positions and velocities with values worked out by
 * hand. Dynamic bodies are driven by the simulation and write their transforms, while kinematic
 * ones follow their transforms and take their velocity from the movement. Several tests cover
 * bodies that were left out of the simulation for a while and must be met in the right place once
 * they are back in it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace ghast::testing {
namespace {

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, SphereDroppedOnBoxComesToRestOnIt) {
  // A box 1 m high centred at y = -0.5 has its top at y = 0, so a ball of radius 0.5 comes to rest
  // with its centre at y = 0.5.
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  SceneObject& ball = Ball("Ball", Vector3(0.3f, 3, -0.2f), 0.5f);
  tw.StepSeconds(3.0);
  const Vector3 p = ball.transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.03f);
  EXPECT_NEAR(p.x, 0.3f, 0.05f);
  EXPECT_NEAR(p.z, -0.2f, 0.05f);
  EXPECT_LT(glm::length(ball.GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(BodiesTest, SameStartGivesTheSameFall) {
  // Each run builds its own world, so nothing carries over from the first to the second. That
  // world is not the fixture's, so the frame length has to be set here as well.
  auto run = []() {
    TestWorld w;
    w.SetFrameSeconds(0.02);
    SceneObject& floor = w->CreateObject("Floor");
    floor.AddComponent<BoxCollider>()->size = Vector3(10, 1, 10);
    floor.transform().SetPosition(Vector3(0, -0.5f, 0));
    SceneObject& box = w->CreateObject("Crate");
    box.transform().SetPosition(Vector3(0, 2, 0));
    box.transform().SetEulerAngles(Vector3(20, 30, 10));
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    // 90 frames are 1.8 s, long enough for the tilted crate to hit the floor, so contacts are
    // compared as well as free fall. The results must match exactly, not just closely.
    w.StepFrames(90);
    return std::pair(box.transform().position(), box.transform().rotation());
  };
  const auto a = run();
  const auto b = run();
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
}

TEST_F(BodiesTest, ExplosionPushesBodiesWithinItsRadiusOnly) {
  struct Case {
    const char* name;
    Vector3 at;
    bool pushed;
  };
  // With the blast at the origin and a radius of 5, the distances are 2, 4.5, 6 and 7. The balls'
  // own radius of 0.25 does not bring the last two within reach.
  const Case cases[] = {
      {"Near", Vector3(2, 0, 0), true},
      {"Edge", Vector3(0, 0, -4.5f), true},
      {"Far", Vector3(6, 0, 0), false},
      {"Behind", Vector3(-7, 0, 0), false},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    SceneObject& o = Ball(c.name, c.at, 0.25f);
    auto* rb = o.GetComponent<Rigidbody>();
    // Without gravity the blast is the only thing that can move a body, so those out of range can
    // be held to almost no movement.
    rb->useGravity = false;
    bodies.push_back(rb);
  }
  tw.StepFrames(1);
  for (Rigidbody* rb : bodies)
    rb->AddExplosionForce(50.0f, Vector3(0, 0, 0), 5.0f, 0.0f, ForceMode::Impulse);
  tw.StepFrames(5);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vector3 moved = bodies[i]->transform().position() - cases[i].at;
    if (cases[i].pushed) {
      // Away from the centre, harder when nearer.
      EXPECT_GT(glm::dot(moved, glm::normalize(cases[i].at)), 0.05f);
    } else {
      EXPECT_LT(glm::length(moved), 1e-5f);
    }
  }
  EXPECT_GT(glm::length(bodies[0]->velocity()), glm::length(bodies[1]->velocity()));
}

TEST_F(BodiesTest, UpwardsModifierLiftsTheBody) {
  SceneObject& o = Ball("Crate", Vector3(3, 0, 0), 0.25f);
  auto* rb = o.GetComponent<Rigidbody>();
  rb->useGravity = false;
  // The body is level with the blast centre, so without the upwards modifier of 2 the push would
  // be purely along x. No frame is stepped: the impulse has to show in the velocity at once.
  rb->AddExplosionForce(10.0f, Vector3(0, 0, 0), 10.0f, 2.0f, ForceMode::Impulse);
  EXPECT_GT(rb->velocity().y, 0.5f);
  EXPECT_GT(rb->velocity().x, 0.5f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  SceneObject& o = Ball("Lift", Vector3(0, 0, 0), 0.5f, true, true);
  auto* rb = o.GetComponent<Rigidbody>();
  rb->AddForce(Vector3(0, 1000, 0), ForceMode::Impulse);
  tw.StepFrames(10);
  EXPECT_EQ(o.transform().position(), Vector3(0, 0, 0));
  o.transform().SetPosition(Vector3(0, 0, 1));
  tw.StepFrames(1);
  EXPECT_NEAR(rb->velocity().z, 50.0f, 0.5f);  // 1 m in one 0.02 s step
}

// A kinematic body with no collider can touch nothing and is left out of the simulation: it
// reads no velocity; given a collider it is simulated again and its moves have a velocity.
TEST_F(BodiesTest, KinematicBodyWithoutCollidersSleepsUntilItHasOne) {
  SceneObject& o = tw->CreateObject("Limb");
  auto* rb = o.AddComponent<Rigidbody>();
  rb->isKinematic = true;
  tw.StepFrames(2);
  // A 1 m move in one step would read as 50 m/s on a simulated body; without a collider it must
  // read zero.
  o.transform().SetPosition(Vector3(0, 0, 1));
  tw.StepFrames(1);
  EXPECT_EQ(rb->velocity(), Vector3(0.0f));
  EXPECT_EQ(rb->position(), Vector3(0, 0, 1));  // asked, it stands where its transform is

  o.AddComponent<SphereCollider>()->radius = 0.2f;
  // This step brings the body back into the simulation at z = 1, so the next move of 1 m is
  // measured from there.
  tw.StepFrames(1);
  o.transform().SetPosition(Vector3(0, 0, 2));
  tw.StepFrames(1);
  EXPECT_NEAR(rb->velocity().z, 50.0f, 0.5f);
}

TEST_F(BodiesTest, SwitchingToDynamicThenPushingInOneGoWorks) {
  // A ragdoll limb: made dynamic and thrown in the same call sequence.
  SceneObject& o = Ball("Limb", Vector3(0, 5, 0), 0.2f, true, true);
  tw.StepFrames(5);
  EXPECT_EQ(o.transform().position(), Vector3(0, 5, 0));
  auto* rb = o.GetComponent<Rigidbody>();
  // No frame passes between the switch and the push, so the body must already count as dynamic
  // when the impulse arrives, or it would be ignored as on a kinematic body.
  rb->isKinematic = false;
  // The blast centre is 1 m to the body's -x side at the same height, so it is thrown along +x
  // while gravity pulls it below y = 5.
  rb->AddExplosionForce(20.0f, Vector3(-1, 5, 0), 10.0f, 0.0f, ForceMode::Impulse);
  tw.StepFrames(10);
  EXPECT_GT(o.transform().position().x, 0.5f);
  EXPECT_LT(o.transform().position().y, 5.0f);
  // And back: it stops where it is.
  rb->isKinematic = true;
  tw.StepFrames(1);
  const Vector3 held = o.transform().position();
  tw.StepFrames(10);
  EXPECT_EQ(o.transform().position(), held);
}

TEST_F(BodiesTest, WritingTheTransformOfADynamicBodyTeleportsIt) {
  SceneObject& o = Ball("Ball", Vector3(0, 0, 0), 0.5f);
  o.GetComponent<Rigidbody>()->useGravity = false;
  tw.StepFrames(2);
  // The simulation normally writes this transform, so an outside write has to be carried into the
  // body, or the next step would put the old position back.
  o.transform().SetPosition(Vector3(10, 0, 0));
  tw.StepFrames(2);
  EXPECT_NEAR(o.transform().position().x, 10.0f, 1e-4f);
}

TEST_F(BodiesTest, FrozenAxesDoNotMove) {
  SceneObject& o = Ball("Ball", Vector3(0, 0, 0), 0.5f);
  auto* rb = o.GetComponent<Rigidbody>();
  // Gravity stays on, so the frozen y axis has to hold against it, and the frozen rotation against
  // the torque. At 1 m/s for 0.2 s the free x axis should cover about 0.2 m.
  rb->constraints = kFreezePositionY | kFreezeRotation;
  rb->AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
  rb->AddTorque(Vector3(0, 5, 0), ForceMode::VelocityChange);
  tw.StepFrames(10);
  EXPECT_GT(o.transform().position().x, 0.1f);
  EXPECT_FLOAT_EQ(o.transform().position().y, 0.0f);
  EXPECT_NEAR(AngleBetween(o.transform().rotation(), Quaternion(1, 0, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(BodiesTest, ChildColliderWithOffsetMovesWithItsBody) {
  SceneObject& body = tw->CreateObject("Body");
  body.AddComponent<Rigidbody>()->useGravity = false;
  SceneObject& part = tw->CreateObject("Part", &body.transform());
  part.transform().SetLocalPosition(Vector3(0, 0, 2));
  part.AddComponent<BoxCollider>();
  tw.StepFrames(1);
  body.GetComponent<Rigidbody>()->SetVelocity(Vector3(5, 0, 0));
  tw.StepFrames(10);
  // Ten steps at 5 m/s carry the body 1 m along x, which is where the ray is aimed. It must strike
  // the child's collider, while the hit's rigidbody and transform are those of the parent that
  // owns the body.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 0, -5), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider.get(), part.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), body.GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), &body.transform());
}

// A kinematic body that slept without colliders, never asked anything, meets what falls on it
// once it has one.
TEST_F(BodiesTest, SleepingKinematicBodyThatGetsAColliderIsMetByWhatFalls) {
  SceneObject& lift = tw->CreateObject("Lift");
  lift.AddComponent<Rigidbody>()->isKinematic = true;
  tw.StepFrames(3);
  // Adding the collider must be enough to bring the body back, since the test reads nothing from
  // it. The box's top is at y = 0.25, so the ball of radius 0.25 should rest at y = 0.5.
  lift.AddComponent<BoxCollider>()->size = Vector3(2, 0.5f, 2);
  tw.StepFrames(1);
  SceneObject& ball = Ball("Ball", Vector3(0, 1, 0), 0.25f);
  tw.StepSeconds(1.0);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// A solid moved against its kinematic body, the body standing still, is met where it went.
TEST_F(BodiesTest, SolidMovedUnderAStillKinematicBodyIsMetWhereItWent) {
  SceneObject& carrier = tw->CreateObject("Carrier");
  carrier.AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject& shelf = Box("Shelf", Vector3(0, 0, 0), Vector3(2, 0.5f, 2));
  shelf.transform().SetParent(&carrier.transform());
  tw.StepFrames(3);
  // Only the child moves; the carrier's transform stays as it was, so watching the body's
  // transform alone would miss this. The carrier stands at the origin, so local and world
  // positions agree.
  shelf.transform().SetLocalPosition(Vector3(10, 0, 0));
  tw.StepFrames(1);
  SceneObject& onShelf = Ball("OnShelf", Vector3(10, 1, 0), 0.25f);
  // The second ball checks that nothing solid stays behind at the old place: it must fall straight
  // past it.
  SceneObject& whereItWas = Ball("WhereItWas", Vector3(0, 1, 0), 0.25f);
  tw.StepSeconds(1.0);
  EXPECT_NEAR(onShelf.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(whereItWas.transform().position().y, -1.0f);
}

// While every body is kinematic nothing is simulated; a body that falls in later still meets
// kinematic bodies where they went meanwhile, and the kinematic ones kept their velocities.
TEST_F(BodiesTest, BodyFallingAfterAKinematicStretchLandsOnWhereKinematicBodiesWent) {
  SceneObject& lift = Box("Lift", Vector3(0, 0, 0), Vector3(2, 0.5f, 2));
  auto* liftBody = lift.AddComponent<Rigidbody>();
  liftBody->isKinematic = true;
  tw.StepFrames(3);
  // Twenty moves of 0.5 m bring the lift to x = 10 while no dynamic body exists. The ball is then
  // dropped there, so a lift left behind at its old place would let it fall through.
  for (int i = 1; i <= 20; ++i) {
    lift.transform().SetPosition(Vector3(0.5f * static_cast<float>(i), 0, 0));
    tw.StepFrames(1);
  }
  EXPECT_NEAR(liftBody->velocity().x, 25.0f, 0.5f);  // 0.5 m a 0.02 s step
  const Vector3 at(10, 1, 0);
  SceneObject& ball = Ball("Ball", at, 0.25f);
  // Listening starts before the ball is stepped, so the first contact is among the recorded
  // events. Each entry names the listener, the event and the other object.
  Listen(ball);
  tw.StepSeconds(1.0);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  // The lift was last moved at 25 m/s and has stood still since; a leftover velocity could drag
  // the ball sideways on landing.
  EXPECT_NEAR(ball.transform().position().x, at.x, 0.05f);
  const auto got = Take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "Ball:CollisionEnter:Lift");
}

}  // namespace
}  // namespace ghast::testing
