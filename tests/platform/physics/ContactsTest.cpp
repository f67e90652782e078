#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterController.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

class ContactsTest : public PhysicsTest {
 protected:
  // How often each call appears in `got`.
  static int Count(const std::vector<std::string>& got, const std::string& line) {
    return static_cast<int>(std::count(got.begin(), got.end(), line));
  }
};

TEST_F(ContactsTest, BodyCrossingAVolumeGetsEnterStaysAndOneExit) {
  SceneObject& volume = Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), true);
  SceneObject& ball = Ball("Ball", Vector3(-3, 0, 0), 0.25f);
  auto* rb = ball.GetComponent<Rigidbody>();
  rb->useGravity = false;
  Listen(volume);
  Listen(ball);
  tw.StepFrames(1);
  rb->SetVelocity(Vector3(5, 0, 0));  // 0.1 m a step: 2.5 m of volume take 25 steps
  tw.StepFrames(80);
  const auto got = Take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "Volume:TriggerEnter:Ball");
  EXPECT_EQ(got[1], "Ball:TriggerEnter:Volume");
  EXPECT_EQ(Count(got, "Volume:TriggerEnter:Ball"), 1);
  EXPECT_EQ(Count(got, "Volume:TriggerExit:Ball"), 1);
  EXPECT_EQ(Count(got, "Ball:TriggerExit:Volume"), 1);
  EXPECT_NEAR(Count(got, "Volume:TriggerStay:Ball"), 24, 2);
  EXPECT_EQ(got.back(), "Ball:TriggerExit:Volume");
  // The body went straight through.
  EXPECT_GT(ball.transform().position().x, 3.0f);
}

TEST_F(ContactsTest, StaticCollidersAloneReportNothing) {
  Listen(Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), true));
  Listen(Box("Crate", Vector3(0, 0, 0), Vector3(1, 1, 1)));
  tw.StepFrames(5);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ContactsTest, VolumeThatGrowsAndShrinksEntersAndExits) {
  SceneObject& sensor = tw->CreateObject("Sensor");
  auto* sphere = sensor.AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.0f;
  sensor.AddComponent<Rigidbody>()->isKinematic = true;
  Ball("Zombie", Vector3(3, 0, 0), 0.5f, true, true);
  Listen(sensor);
  tw.StepFrames(3);
  EXPECT_TRUE(Take().empty());
  sphere->radius = 5.0f;
  tw.StepFrames(3);
  EXPECT_THAT(Take(), ElementsAre("Sensor:TriggerEnter:Zombie", "Sensor:TriggerStay:Zombie",
                                  "Sensor:TriggerStay:Zombie"));
  sphere->radius = 1.0f;
  tw.StepFrames(2);
  EXPECT_THAT(Take(), ElementsAre("Sensor:TriggerExit:Zombie"));
  // Scale grows it as well.
  sensor.transform().SetLocalScale(Vector3(4.0f));
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Sensor:TriggerEnter:Zombie"));
}

TEST_F(ContactsTest, ASphereShrunkToNothingTouchesNothingEvenFromInside) {
  SceneObject& sensor = tw->CreateObject("Sensor");
  auto* sphere = sensor.AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.0f;
  sensor.AddComponent<Rigidbody>()->isKinematic = true;
  Listen(Box("Volume", Vector3(0, 0, 0), Vector3(4, 4, 4), true));
  tw.StepFrames(2);
  EXPECT_TRUE(Take().empty());
  sphere->radius = 0.5f;
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Volume:TriggerEnter:Sensor"));
  sphere->radius = 0.0f;
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Volume:TriggerExit:Sensor"));
}

TEST_F(ContactsTest, ColliderDisabledInsideAVolumeSendsNoExitAndEntersAfreshWhenEnabled) {
  SceneObject& volume = Box("Volume", Vector3(0, 0, 0), Vector3(4, 4, 4), true);
  SceneObject& player = tw->CreateObject("Player");
  auto* capsule = player.AddComponent<CharacterController>();
  Listen(volume);
  tw.StepFrames(2);
  EXPECT_THAT(Take(), ElementsAre("Volume:TriggerEnter:Player", "Volume:TriggerStay:Player"));

  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"enabled switch", [&](bool on) { capsule->SetEnabled(on); }},
      {"object active", [&](bool on) { player.SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(false);  // the pause menu turns the player's collider off
    tw.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    c.set(true);
    tw.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Volume:TriggerEnter:Player", "Volume:TriggerStay:Player"));
  }
  // Off and on again within one frame still starts afresh.
  capsule->SetEnabled(false);
  capsule->SetEnabled(true);
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Volume:TriggerEnter:Player"));
}

TEST_F(ContactsTest, DestroyedColliderSendsNoExit) {
  SceneObject& volume = Box("Volume", Vector3(0, 0, 0), Vector3(4, 4, 4), true);
  SceneObject& ball = Ball("Ball", Vector3(0, 0, 0), 0.5f, true, true);
  Listen(volume);
  tw.StepFrames(1);
  Take();
  tw->Destroy(&ball);  // goes at the end of this frame, after its step
  tw.StepFrames(3);
  EXPECT_THAT(Take(), ElementsAre("Volume:TriggerStay:Ball"));
}

TEST_F(ContactsTest, TriggerOnAChildIsHeardByTheObjectCarryingTheBody) {
  // A zombie: kinematic body on the root, its sight sensor a trigger child on its own layer.
  SceneObject& zombie = tw->CreateObject("Zombie");
  zombie.SetLayer(LayerMask::NameToLayer("Zombie"));
  zombie.AddComponent<CapsuleCollider>();
  zombie.AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject& sensor = tw->CreateObject("Sensor Trigger", &zombie.transform());
  sensor.SetLayer(LayerMask::NameToLayer("ZombieSensor"));
  auto* sight = sensor.AddComponent<SphereCollider>();
  sight->isTrigger = true;
  sight->radius = 10.0f;
  // The player's noise sphere.
  SceneObject& noise = tw->CreateObject("Awareness Sensor");
  noise.SetLayer(LayerMask::NameToLayer("AwarenessTrigger"));
  noise.transform().SetPosition(Vector3(8, 0, 0));
  auto* heard = noise.AddComponent<SphereCollider>();
  heard->isTrigger = true;
  heard->radius = 0.5f;
  Listen(zombie);
  Listen(sensor);
  tw.StepFrames(1);
  // Trigger against trigger, one side with a body: both the sensor and its zombie hear it.
  EXPECT_THAT(Take(), ElementsAre("Sensor Trigger:TriggerEnter:Awareness Sensor",
                                  "Zombie:TriggerEnter:Awareness Sensor"));
  EXPECT_EQ(sight->attachedRigidbody(), zombie.GetComponent<Rigidbody>());
  noise.transform().SetPosition(Vector3(20, 0, 0));
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Sensor Trigger:TriggerExit:Awareness Sensor",
                                  "Zombie:TriggerExit:Awareness Sensor"));
}

TEST_F(ContactsTest, LayersThatDoNotMeetStayQuiet) {
  // Zombies and their sensors meet neither the static world nor each other.
  SceneObject& a = Ball("A", Vector3(0, 0, 0), 1.0f, true, true);
  SceneObject& b = Ball("B", Vector3(0.5f, 0, 0), 1.0f, true, true);
  SceneObject& ground = Box("Ground", Vector3(0, 0, 0), Vector3(5, 1, 5), true);
  for (SceneObject* o : {&a, &b}) o->SetLayer(LayerMask::NameToLayer("ZombieSensor"));
  a.GetComponent<SphereCollider>()->isTrigger = true;
  Listen(a);
  Listen(b);
  Listen(ground);
  tw.StepFrames(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(physics().contactPairCount(), 0u);
  // Turning the matrix entry on pairs them at the next step.
  Physics::IgnoreLayerCollision(LayerMask::NameToLayer("ZombieSensor"),
                                LayerMask::NameToLayer("ZombieSensor"), false);
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("A:TriggerEnter:B", "B:TriggerEnter:A"));
}

TEST_F(ContactsTest, CollisionCallsCarryTheOtherSideAndContactNormals) {
  SceneObject& floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  SceneObject& ball = Ball("Ball", Vector3(0, 1, 0), 0.5f);
  ContactLog* ballLog = Listen(ball);
  ContactLog* floorLog = Listen(floor);
  tw.StepSeconds(1.0);
  const auto got = Take();
  ASSERT_GE(got.size(), 2u);
  // The side that came into the world first hears first.
  EXPECT_EQ(got[0], "Floor:CollisionEnter:Ball");
  EXPECT_EQ(got[1], "Ball:CollisionEnter:Floor");
  EXPECT_GT(Count(got, "Ball:CollisionStay:Floor"), 5);
  const Collision& c = ballLog->lastCollision;
  EXPECT_EQ(c.collider.get(), floor.GetComponent<BoxCollider>());
  EXPECT_EQ(c.rigidbody.get(), nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(floorLog->lastCollision.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(floorLog->lastCollision.rigidbody.get(), ball.GetComponent<Rigidbody>());
  // Lifted off: one exit each.
  ball.transform().SetPosition(Vector3(0, 5, 0));
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Floor:CollisionExit:Ball", "Ball:CollisionExit:Floor"));
}

TEST_F(ContactsTest, CallbackThatDestroysTheOtherSideStopsTheRestOfItsCalls) {
  SceneObject& volume = Box("Pickup", Vector3(0, 0, 0), Vector3(2, 2, 2), true);
  SceneObject& player = Ball("Player", Vector3(0, 0, 0), 0.5f, true, true);
  ContactLog* pickup = Listen(volume);
  Listen(player);
  pickup->onCall = [&](ContactLog& self, const char*) { tw->DestroyNow(&self.sceneObject()); };
  tw.StepFrames(3);
  EXPECT_THAT(Take(), ElementsAre("Pickup:TriggerEnter:Player"));
}

TEST_F(ContactsTest, CapsuleCountsAsABodyForTriggers) {
  SceneObject& door = Box("Door Volume", Vector3(0, 0, 3), Vector3(2, 2, 1), true);
  SceneObject& player = tw->CreateObject("Player");
  auto* capsule = player.AddComponent<CharacterController>();
  Listen(door);
  Listen(player);
  tw.StepFrames(1);
  EXPECT_TRUE(Take().empty());
  capsule->Move(Vector3(0, 0, 3));  // triggers never block the capsule
  EXPECT_NEAR(player.transform().position().z, 3.0f, 1e-4f);
  tw.StepFrames(1);
  EXPECT_THAT(Take(),
              ElementsAre("Door Volume:TriggerEnter:Player", "Player:TriggerEnter:Door Volume"));
}

// Lasting contacts reach nobody while no component anywhere listens for them; a listener that
// appears (added between steps, or by another contact call of the same step) hears the very
// next one, and one that goes away leaves the rest of the world as quiet as before.
TEST_F(ContactsTest, LastingContactsReachListenersAsSoonAsTheyAppear) {
  // Hears only beginnings and ends: no lasting contacts.
  struct ExitHook : Behaviour {
    std::function<void()> onExit;
    void OnTriggerExit(Collider&) override {
      if (onExit) onExit();
    }
  };
  SceneObject& volume = Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), true);
  SceneObject& crate = Ball("Crate", Vector3(0, 0, 0), 0.25f, true, true);  // stays inside
  SceneObject& ball = Ball("Ball", Vector3(0.5f, 0, 0), 0.25f, true, true);  // leaves
  tw.StepFrames(2);
  EXPECT_TRUE(Take().empty());

  // Added between steps.
  ContactLog* log = Listen(crate);
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Crate:TriggerStay:Volume"));
  tw->Destroy(log);  // gone at the end of the next frame
  tw.StepFrames(1);
  Take();
  ASSERT_EQ(crate.GetComponent<ContactLog>(), nullptr);
  tw.StepFrames(2);
  EXPECT_TRUE(Take().empty());

  // Added by the exit of another pair in the same step: exits come first, so the crate's stay
  // of that step reaches it.
  auto* hook = ball.AddComponent<ExitHook>();
  hook->onExit = [&] {
    if (!crate.GetComponent<ContactLog>()) Listen(crate);
  };
  ball.transform().SetPosition(Vector3(5, 0, 0));
  tw.StepFrames(1);
  EXPECT_THAT(Take(), ElementsAre("Crate:TriggerStay:Volume"));
  (void)volume;
}

}  // namespace
}  // namespace ghast::testing
