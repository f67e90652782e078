#include <string>

#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "platform/physics/SphereCollider.h"
#include "zombies/AudioTarget.h"

namespace ghast::testing {
namespace {

class AudioTargetTest : public ZombieWorldTest {
 protected:
  AudioTarget& Lure(const Vector3& at, float range) {
    SceneObject& o = tw->CreateObject("Noise Maker");
    o.transform().SetPosition(at);
    auto* lure = o.AddComponent<AudioTarget>();
    lure->AudioRange = range;
    lure->enableAtStart = true;
    std::string problem;
    lure->clipToPlay = AssetRef<AudioClip>(
        "sounds/zombie-groan.ogg",
        AssetCache::Of(tw.world()).Load<AudioClip>("sounds/zombie-groan.ogg", problem));
    return *lure;
  }
};

// A lure of 15 m switched on half a second after it first runs: its sphere reaches a zombie whose
// sensor it touches only in its first frames, shrinks to nothing within 0.3 s and stays as a
// "Destination" that ends the zombie's walk there. A zombie too far away never hears it.
TEST_F(AudioTargetTest, ALureCallsTheZombiesInReachOnlyAtFirstAndThenMarksTheSpot) {
  Floor();
  BuildNavigation();
  GhastZombieStateManager& near = WalkingZombie(Vector3(0, 0, -12), 180.0f, {}, "Near");
  GhastZombieStateManager& far = WalkingZombie(Vector3(19, 0, 19), 0.0f, {}, "Far");
  AudioTarget& lure = Lure(Vector3(0, 0, 0), 15.0f);

  tw.StepSeconds(0.45);
  EXPECT_EQ(lure.transform().childCount(), 0);
  ASSERT_TRUE(StepUntil([&] { return lure.transform().childCount() == 1; }, 0.2));
  SceneObject& sphere = lure.transform().GetChild(0)->sceneObject();
  EXPECT_EQ(sphere.name(), "AwarenessTrigger");
  EXPECT_EQ(sphere.tag(), "AwarenessTrigger");
  EXPECT_EQ(sphere.layer(), Layer("AwarenessTrigger"));
  auto* collider = sphere.GetComponent<SphereCollider>();
  EXPECT_TRUE(collider->isTrigger);
  EXPECT_EQ(collider->radius, 15.0f);
  auto* source = lure.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());

  tw.StepFrames(2);
  EXPECT_EQ(near.currentZombieState, ZombieStates::Chasing);
  EXPECT_EQ(near.chaseBehaviour.currentChasingTargetTag, "AwarenessTrigger");
  EXPECT_NE(far.currentZombieState, ZombieStates::Chasing);

  ASSERT_TRUE(StepUntil([&] { return sphere.tag() == "Destination"; }, 0.4));
  EXPECT_LT(collider->radius, 0.1f);
  EXPECT_EQ(sphere.name(), "Destination");
  EXPECT_EQ(sphere.layer(), Layer("Destination"));
  // A zombie that comes by now hears nothing.
  GhastZombieStateManager& late = WalkingZombie(Vector3(4, 0, 0), 90.0f, {}, "Late");
  tw.StepFrames(5);
  EXPECT_NE(late.currentZombieState, ZombieStates::Chasing);

  ASSERT_TRUE(StepUntil([&] { return near.currentZombieState == ZombieStates::Idle; }, 12.0));
  EXPECT_TRUE(tw.log().Contains(LogLevel::Message, "Destination Reached"));
  EXPECT_LT(FlatDistance(near.transform().position(), Vector3(0, 0, 0)), 0.9f);
  EXPECT_NE(far.currentZombieState, ZombieStates::Chasing);
}

TEST_F(AudioTargetTest, ALureLeftOffWaitsToBeSwitchedOn) {
  AudioTarget& lure = Lure(Vector3(0, 0, 0), 5.0f);
  lure.enableAtStart = false;
  tw.StepSeconds(1.0);
  EXPECT_EQ(lure.transform().childCount(), 0);
  lure.EnableAudioTarget();
  ASSERT_EQ(lure.transform().childCount(), 1);
  EXPECT_EQ(lure.transform().GetChild(0)->sceneObject().GetComponent<SphereCollider>()->radius,
            5.0f);
}

}  // namespace
}  // namespace ghast::testing
