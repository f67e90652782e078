#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterController.h"

namespace ghast::testing {
namespace {

// A player capsule 2 m tall, 0.5 m wide in radius, standing on a floor at y = 0 with its
// centre 1 m up.
class CharacterControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    SceneObject& o = tw->CreateObject("Player");
    o.transform().SetPosition(Vector3(0, 1.0f, 0));
    capsule = o.AddComponent<CharacterController>();
    player = &o;
    tw.StepFrames(1);
  }
  // Walks for `steps` fixed steps at `speed` m/s along `direction`, pressed down as the game's
  // controller does.
  void Walk(const Vector3& direction, float speed, int steps) {
    for (int i = 0; i < steps; ++i) {
      capsule->Move(glm::normalize(direction) * speed * 0.02f + Vector3(0, -0.2f, 0));
      tw.StepFrames(1);
    }
  }
  Vector3 position() const { return player->transform().position(); }

  CharacterController* capsule = nullptr;
  SceneObject* player = nullptr;
};

TEST_F(CharacterControllerTest, StandingOnTheFloorReportsGround) {
  capsule->Move(Vector3(0, -0.5f, 0));
  EXPECT_TRUE(capsule->isGrounded());
  EXPECT_NEAR(position().y, 1.0f, 0.03f);
  EXPECT_NE(capsule->collisionFlags() & kCollidedBelow, 0);
}

TEST_F(CharacterControllerTest, FallsWhenNothingIsBelow) {
  player->transform().SetPosition(Vector3(0, 5, 0));
  tw.StepFrames(1);
  capsule->Move(Vector3(0, -1, 0));
  EXPECT_FALSE(capsule->isGrounded());
  EXPECT_NEAR(position().y, 4.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, ClimbsAStepNoHigherThanItsStepOffset) {
  struct Case {
    const char* name;
    float stepHeight;
    bool climbs;
  };
  const Case cases[] = {{"kerb", 0.2f, true}, {"wall", 0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& step =
        Box("Step", Vector3(0, c.stepHeight * 0.5f, 3), Vector3(4, c.stepHeight, 2));
    player->transform().SetPosition(Vector3(0, 1.0f, 0));
    tw.StepFrames(1);
    Walk(Vector3(0, 0, 1), 4.0f, 40);  // 3.2 m: onto the step, or up against it
    if (c.climbs) {
      EXPECT_NEAR(position().y, 1.0f + c.stepHeight, 0.05f);
      EXPECT_GT(position().z, 2.5f);
    } else {
      EXPECT_NEAR(position().y, 1.0f, 0.05f);
      EXPECT_NEAR(position().z, 2.0f - 0.5f, 0.05f);
    }
    EXPECT_TRUE(capsule->isGrounded());
    tw->DestroyNow(&step);
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Box("Wall", Vector3(0, 2, 3), Vector3(20, 4, 1));
  tw.StepFrames(1);
  Walk(Vector3(1, 0, 1), 5.0f, 50);
  // Held off the wall (its face at z = 2.5) by the capsule's radius, carried along it in x.
  EXPECT_NEAR(position().z, 2.0f, 0.05f);
  EXPECT_GT(position().x, 2.5f);
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
  EXPECT_NE(capsule->collisionFlags() & kCollidedSides, 0);
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    const char* name;
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{"ramp", 25.0f, true}, {"cliff", 70.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& ramp = Box("Ramp", Vector3(0, 0, 3), Vector3(6, 0.5f, 10));
    ramp.transform().SetEulerAngles(Vector3(-c.degrees, 0, 0));  // rising towards +z
    player->transform().SetPosition(Vector3(0, 1.0f, 0));
    tw.StepFrames(1);
    Walk(Vector3(0, 0, 1), 4.0f, 80);
    if (c.climbs)
      EXPECT_GT(position().y, 2.0f);
    else
      EXPECT_LT(position().y, 1.6f);
    tw->DestroyNow(&ramp);
  }
}

TEST_F(CharacterControllerTest, ReportsTheVelocityOfItsLastMove) {
  tw->time().SetFixedDeltaTime(0.02f);
  capsule->Move(Vector3(0.1f, 0, 0));
  // Outside a fixed step the delta time is the frame's.
  EXPECT_NEAR(capsule->velocity().x, 0.1f / tw->time().deltaTime(), 0.01f);
}

TEST_F(CharacterControllerTest, IgnoresLayersItsLayerDoesNotMeet) {
  SceneObject& glass = Box("Zombie Wall", Vector3(0, 1, 2), Vector3(4, 2, 0.5f));
  glass.SetLayer(LayerMask::NameToLayer("Zombie"));
  player->SetLayer(LayerMask::NameToLayer("Ragdoll"));  // meets Default, not Zombie
  tw.StepFrames(1);
  Walk(Vector3(0, 0, 1), 5.0f, 40);
  EXPECT_GT(position().z, 3.5f);
}

TEST_F(CharacterControllerTest, DisabledCapsuleDoesNotMove) {
  capsule->SetEnabled(false);
  capsule->Move(Vector3(1, 0, 0));
  EXPECT_EQ(position(), Vector3(0, 1, 0));
  EXPECT_TRUE(tw.log().ContainsText("inactive controller"));
}

// A crowd of kinematic capsules with heads, pressing in on the capsule in a small room: it is
// shoved about, but never through a wall or the floor.
TEST_F(CharacterControllerTest, ACrowdPressingInShovesItButNotThroughTheWorld) {
  player->SetLayer(LayerMask::NameToLayer("Player"));
  const float inside = 3.0f - capsule->radius;  // the room's walls' inner faces at +-3
  Box("West", Vector3(-3.5f, 1.5f, 0), Vector3(1, 3, 12));
  Box("East", Vector3(3.5f, 1.5f, 0), Vector3(1, 3, 12));
  Box("North", Vector3(0, 1.5f, 3.5f), Vector3(12, 3, 1));
  Box("South", Vector3(0, 1.5f, -3.5f), Vector3(12, 3, 1));
  std::vector<SceneObject*> crowd;
  for (int k = 0; k < 24; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 24.0f;
    const float r = 1.5f + 0.5f * static_cast<float>(k % 3);
    SceneObject& z = tw->CreateObject("Zombie");
    z.SetLayer(LayerMask::NameToLayer("Zombie"));
    z.transform().SetPosition(Vector3(r * std::cos(a), 1.0f, r * std::sin(a)));
    auto* body = z.AddComponent<CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.8f;
    z.AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject& head = tw->CreateObject("Head", &z.transform());
    head.SetLayer(z.layer());
    head.transform().SetLocalPosition(Vector3(0, 0.85f, 0));
    head.AddComponent<SphereCollider>()->radius = 0.2f;
    crowd.push_back(&z);
  }
  tw.StepFrames(1);
  for (int i = 0; i < 300; ++i) {
    for (SceneObject* z : crowd) {
      Vector3 p = z->transform().position();
      Vector3 toPlayer = position() - p;
      toPlayer.y = 0.0f;
      if (glm::length(toPlayer) > 0.3f) p += glm::normalize(toPlayer) * 0.03f;
      z->transform().SetPosition(p);
    }
    capsule->Move(Vector3(0, -0.005f, 0));
    tw.StepFrames(1);
    ASSERT_LE(std::abs(position().x), inside + 0.01f) << "step " << i;
    ASSERT_LE(std::abs(position().z), inside + 0.01f) << "step " << i;
    ASSERT_GE(position().y, 0.99f) << "step " << i;
  }
}

}  // namespace
}  // namespace ghast::testing
