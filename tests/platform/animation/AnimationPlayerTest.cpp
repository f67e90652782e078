/*
 * Checks the legacy animation player, which plays clips by name, against exact times, weights and
 * bone angles. The fixture builds two clips in memory and a weapon whose blade turns with the
 * swing; the tests start clips, step frames of 0.125 s and compare the results with hand-worked
 * values. These cover looping, speed, cross fades, wrap modes and unknown names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnimationTestTypes.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// A weapon with a legacy player holding an idle loop and a 0.5 s swing, in frames of 0.125 s.
class AnimationPlayerTest : public ::testing::Test {
 protected:
  // Events and bones are filled in after MakeClip has already called OnLoaded, so the swing needs
  // that call again to take them up. The weapon stays inactive until its clips are assigned,
  // because the player starts its default clip when enabled.
  AnimationPlayerTest() : tw(1, 0.125) {
    idle = MakeClip("Idle", 1.0f, true);
    swing = MakeClip("Swing", 0.5f, false);
    swing->events = {{0.25f, "Land", "", 0, 0.0f}};
    swing->bones = {{"Blade",
                     {{0.0f, QuaternionFromEuler(Vector3(0.0f))},
                      {0.5f, QuaternionFromEuler(Vector3(0.0f, 60.0f, 0.0f))}}}};
    swing->OnLoaded();
    SceneObject& weapon = tw->CreateObject("Axe");
    weapon.SetActive(false);
    blade = &tw->CreateObject("Blade", &weapon.transform()).transform();
    player = weapon.AddComponent<Animation>();
    player->clip = Ref<AnimationClip>(idle.get());
    player->clips = {Ref<AnimationClip>(swing.get())};
    receiver = weapon.AddComponent<EventReceiver>();
    weapon.SetActive(true);
  }
  static std::unique_ptr<AnimationClip> MakeClip(const char* name, float length, bool loop) {
    auto c = std::make_unique<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->OnLoaded();
    return c;
  }

  // Owned here and declared before the world, so the clips outlive the player that refers to them.
  std::unique_ptr<AnimationClip> idle, swing;
  TestWorld tw;
  Animation* player = nullptr;
  EventReceiver* receiver = nullptr;
  Transform* blade = nullptr;
};

TEST_F(AnimationPlayerTest, PlaysItsDefaultClipWhenEnabled) {
  EXPECT_TRUE(player->IsPlaying("Idle"));
  tw.StepFrames(12);  // 1.5 s: the loop goes on
  EXPECT_TRUE(player->IsPlaying("Idle"));
  // Not wrapped to the range 0 to 1: 1.5 s of a one-second clip reads 1.5.
  EXPECT_FLOAT_EQ((*player)["Idle"]->normalizedTime(), 1.5f);
  EXPECT_EQ(player->GetClipCount(), 2);
}

TEST_F(AnimationPlayerTest, ClipPlayedOnceStopsAfterItsLengthAtItsSpeed) {
  AnimationState* s = player->GetState("Swing");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 0.5f);
  // At half speed the 0.5 s clip takes eight frames. After seven, 0.875 s x 0.5 = 0.4375 s of clip
  // time has passed, and 0.4375 / 0.5 x 60 = 52.5 degrees.
  s->speed = 0.5f;  // a second of playing
  ASSERT_TRUE(player->Play("Swing"));
  EXPECT_FALSE(player->IsPlaying("Idle"));
  tw.StepFrames(7);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(blade->localEulerAngles().y, 52.5f, 1e-3f);  // 0.4375 s of 0.5
  tw.StepFrames(1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(blade->localEulerAngles().y, 60.0f, 1e-3f);  // the end pose stays
  EXPECT_THAT(receiver->calls, ElementsAre("Land()"));
}

TEST_F(AnimationPlayerTest, PlayGoesOnAndCrossFadeOfZeroCutsOver) {
  player->Play("Swing");
  tw.StepFrames(2);
  player->Play("Swing");  // already playing: not rewound
  EXPECT_FLOAT_EQ(player->GetState("Swing")->time, 0.25f);
  // A fade of zero stops the other clip at once, and fading back to Swing starts it from 0, not
  // from the 0.25 s it had reached.
  player->CrossFade("Idle", 0.0f);
  EXPECT_TRUE(player->IsPlaying("Idle"));
  EXPECT_FALSE(player->IsPlaying("Swing"));
  player->CrossFade("Swing", 0.0f);
  EXPECT_FLOAT_EQ(player->GetState("Swing")->time, 0.0f);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsTheOthersOut) {
  // One frame is half of the 0.25 s fade, hence a weight of 0.5 with both clips playing; the
  // second frame completes it and Idle stops.
  player->CrossFade("Swing", 0.25f);
  tw.StepFrames(1);
  EXPECT_TRUE(player->IsPlaying("Idle"));
  EXPECT_FLOAT_EQ(player->GetState("Swing")->weight, 0.5f);
  tw.StepFrames(1);
  EXPECT_FALSE(player->IsPlaying("Idle"));
  EXPECT_TRUE(player->IsPlaying("Swing"));
}

// A failed Play returns false and leaves the current clip running; the repeat adds no second
// warning.
TEST_F(AnimationPlayerTest, UnknownClipWarnsOnce) {
  EXPECT_FALSE(player->Play("Throw"));
  EXPECT_FALSE(player->Play("Throw"));
  EXPECT_EQ(tw.log().CountText("Animation on 'Axe': no clip 'Throw'"), 1u);
  EXPECT_TRUE(player->IsPlaying("Idle"));
  EXPECT_EQ(player->GetClip("Throw"), nullptr);
}

TEST_F(AnimationPlayerTest, WrapModeOverridesTheClip) {
  // Ten frames are 1.25 s, far beyond the 0.5 s clip, yet ClampForever keeps it playing and holds
  // the end pose.
  player->GetState("Swing")->wrapMode = WrapMode::ClampForever;
  player->Play("Swing");
  tw.StepFrames(10);
  EXPECT_TRUE(player->IsPlaying("Swing"));
  EXPECT_NEAR(blade->localEulerAngles().y, 60.0f, 1e-3f);
  player->wrapMode = WrapMode::Loop;
  // With the state back at Default, the player's own Loop mode applies, although the clip itself
  // does not loop.
  player->GetState("Swing")->wrapMode = WrapMode::Default;
  tw.StepFrames(10);
  EXPECT_TRUE(player->IsPlaying("Swing"));
}

}  // namespace
}  // namespace ghast::testing
