/*
 * Checks what playback does to an object and its components: root motion, blended clips, clip
 * events, bone poses and the head look. Each test builds a controller through the fixture, makes
 * an animator, adds helper components where it needs them, steps frames and compares transforms or
 * recorded calls with worked values. The first frame enters the default state without advancing
 * it, so n frames give n - 1 steps of playback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/core/Transform.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using Type = AnimatorControllerParameterType;

// Reads the animator's root motion the way the zombie's agent speed does.
struct RootMotionTaker : Behaviour {
  int calls = 0;
  Vector3 lastVelocity{0.0f};
  // The velocity can be read during the callback, so a component that takes root motion over can
  // do the moving itself.
  void OnRootMotion() override {
    ++calls;
    lastVelocity = sceneObject().GetComponent<Animator>()->velocity();
  }
};

// The head look of a chasing zombie, asked for in every inverse-kinematics pass.
struct HeadLook : Behaviour {
  Vector3 target{0.0f};
  float clamp = 0.0f;
  bool looking = true;
  std::vector<int> layers;
  void OnInverseKinematics(int layer) override {
    // Noted before the early return, so a pass counts even when no look is asked for.
    layers.push_back(layer);
    if (!looking) return;
    Animator* a = sceneObject().GetComponent<Animator>();
    a->SetLookAtPosition(target);
    a->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, clamp);
  }
};

class MotionTest : public AnimatorFixture {
 protected:
  // A walk of 2 m/s forward, on an object turned to face +X.
  Animator& Walker() {
    AnimationClip& walk = Clip("Walk", 1.0f, true, Vector3(0.0f, 0.0f, 2.0f));
    controller.parameters = {Param("WalkSpeed", Type::Float)};
    AnimatorState s = State("Walk", &walk);
    s.speedParameter = "WalkSpeed";
    Layer("Base", {std::move(s)});
    Animator& a = MakeAnimator();
    // A multiplier of 1 plays the walk at its own speed until a case sets another.
    a.SetFloat("WalkSpeed", 1.0f);
    // A quarter turn about Y takes the clip's local +Z onto world +X, so the tests expect travel
    // in x and none in z.
    a.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    return a;
  }
};

struct RootMotionCase {
  const char* name;
  bool applyRootMotion;
  bool taker;
  float animatorSpeed;
  float walkSpeed;
  float metresMoved;  // along +X in 1 s
  // In m/s, from velocity(). It stays 2 in the cases where the object does not move, because the
  // clip's motion is reported whether or not it is applied.
  float reportedSpeed;
};

class RootMotionTest : public MotionTest, public ::testing::WithParamInterface<RootMotionCase> {};

TEST_P(RootMotionTest, ClipVelocityMovesTheObjectUnlessAComponentTakesItOver) {
  const RootMotionCase& c = GetParam();
  Animator& a = Walker();
  a.applyRootMotion = c.applyRootMotion;
  a.speed = c.animatorSpeed;
  a.SetFloat("WalkSpeed", c.walkSpeed);
  RootMotionTaker* taker = c.taker ? a.sceneObject().AddComponent<RootMotionTaker>() : nullptr;
  tw.StepFrames(1);  // enters the walk
  // Four steps of 0.25 s make 1 s, so the plain walk covers 2 m. An animator speed of 2 doubles
  // that to 4 m, and a state multiplier of 0.5 halves it to 1 m.
  tw.StepFrames(4);
  EXPECT_NEAR(a.transform().position().x, c.metresMoved, 1e-4f);
  EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(a.velocity()), c.reportedSpeed, 1e-4f);
  // This covers the last step alone: 2 m/s over 0.25 s is 0.5 m.
  EXPECT_NEAR(a.deltaPosition().x, c.reportedSpeed * 0.25f, 1e-4f);
  if (taker) {
    // The callback also comes in the entering frame, which makes 1 + 4 calls.
    EXPECT_EQ(taker->calls, 5);
    EXPECT_NEAR(taker->lastVelocity.x, c.reportedSpeed, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootMotionTest,
    ::testing::Values(RootMotionCase{"Applied", true, false, 1.0f, 1.0f, 2.0f, 2.0f},
                      RootMotionCase{"Off", false, false, 1.0f, 1.0f, 0.0f, 2.0f},
                      // The zombie turns root motion on and off; its callback comes either way.
                      RootMotionCase{"TakenOver", true, true, 1.0f, 1.0f, 0.0f, 2.0f},
                      RootMotionCase{"TakenOverWhileOff", false, true, 1.0f, 1.0f, 0.0f, 2.0f},
                      RootMotionCase{"FasterAnimator", true, false, 2.0f, 1.0f, 4.0f, 4.0f},
                      RootMotionCase{"SlowerState", true, false, 1.0f, 0.5f, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, BlendPlaysItsClipsInStep) {
  // Walk: 1 s loop at 1 m/s; run: 0.5 s loop at 4 m/s. Halfway the state lasts 0.75 s and
  // covers half a walk loop and half a run loop in it: (0.5 + 1) m / 0.75 s = 2 m/s.
  AnimationClip& walk = Clip("Walk", 1.0f, true, Vector3(0.0f, 0.0f, 1.0f));
  AnimationClip& run = Clip("Run", 0.5f, true, Vector3(0.0f, 0.0f, 4.0f));
  controller.parameters = {Param("Vertical", Type::Float)};
  AnimatorState move;
  move.name = "Locomotion";
  move.blendTree.parameter = "Vertical";
  // The walk sits at parameter value 0 and the run at 1, so 0.5 weighs them equally and the length
  // is (1 + 0.5) / 2 = 0.75 s.
  move.blendTree.children = {{Ref<AnimationClip>(&walk), 0.0f, 1.0f, {}},
                             {Ref<AnimationClip>(&run), 1.0f, 1.0f, {}}};
  Layer("Base", {std::move(move)});
  Animator& a = MakeAnimator();
  a.SetFloat("Vertical", 0.5f);
  // One entering frame and three steps play 0.75 s, exactly one blended length, hence normalised
  // time 1.
  tw.StepFrames(4);
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 0.75f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
  EXPECT_TRUE(info.loop);
  EXPECT_NEAR(a.velocity().z, 2.0f, 1e-4f);

  a.SetFloat("Vertical", 3.0f);  // beyond the last child: the run alone
  tw.StepFrames(1);
  EXPECT_NEAR(a.velocity().z, 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 0.5f);
}

TEST_F(MotionTest, ClipThatDoesNotLoopStopsMovingAtItsEnd) {
  AnimationClip& lunge = Clip("Lunge", 0.5f, false, Vector3(0.0f, 0.0f, 2.0f));
  Layer("Base", {State("Lunge", &lunge)});
  Animator& a = MakeAnimator();
  a.applyRootMotion = true;
  // Four steps play 1 s, but the clip ends after 0.5 s: 2 m/s x 0.5 s = 1 m, and past the end the
  // velocity is zero.
  tw.StepFrames(5);
  EXPECT_NEAR(a.transform().position().z, 1.0f, 1e-4f);
  EXPECT_EQ(a.velocity(), Vector3(0.0f));
}

struct EventCase {
  const char* name;
  double frameSeconds;
  int frames;  // after the entering frame: playback reaches 1.8 s or 2 s, two loops of events
};

class ClipEventTest : public AnimatorFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ClipEventTest, EventsCallMethodsByNameOncePerLoop) {
  AnimationClip& walk = Clip("Walk", 1.0f, true);
  // The list is out of time order, yet the calls are expected in order of time. Footstep takes the
  // event's int and Say its string, as their parameters require.
  walk.events = {{0.5f, "Footstep", "", 2, 0.0f},
                 {0.0f, "Footstep", "", 1, 0.0f},
                 {0.75f, "Say", "groan", 0, 0.0f}};
  // The first OnLoaded, inside Clip, saw no events, so it runs again now that they are there.
  walk.OnLoaded();
  Layer("Base", {State("Walk", &walk)});
  Animator& a = MakeAnimator();
  auto* receiver = a.sceneObject().AddComponent<EventReceiver>();
  tw.StepFrames(1);
  // Changed after the entering frame, so both cases start from time 0 and differ only in their
  // steps.
  tw.SetFrameSeconds(GetParam().frameSeconds);
  tw.StepFrames(GetParam().frames);
  // With 0.25 s steps playback stops at exactly 2.0, where the third loop's event at 0 falls. It
  // is not in the list: an event at the very end of a step waits for the next step.
  EXPECT_THAT(receiver->calls, ElementsAre("Footstep(1)", "Footstep(2)", "Say(groan)",
                                           "Footstep(1)", "Footstep(2)", "Say(groan)"));
}

// With 0.3 s steps the fourth runs from 0.9 to 1.2 and has to fire the second loop's event at 0.
// The sixth ends at 1.8, just past the event at 1.75.
INSTANTIATE_TEST_SUITE_P(Cases, ClipEventTest,
                         ::testing::Values(EventCase{"SmallSteps", 0.25, 8},
                                           // Steps that cross a loop's end fire both sides.
                                           EventCase{"StepsAcrossTheWrap", 0.3, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, EventWithoutReceiverWarnsOnce) {
  AnimationClip& walk = Clip("Walk", 1.0f, true);
  walk.events = {{0.5f, "Land", "", 0, 0.0f}, {0.25f, "Nobody", "", 0, 0.0f}};
  walk.OnLoaded();
  Layer("Base", {State("Walk", &walk)});
  Animator& a = MakeAnimator();
  auto* receiver = a.sceneObject().AddComponent<EventReceiver>();
  // Eight steps play two loops, so both events come due twice. The one for 'Nobody' at 0.25 comes
  // first in each loop and must not keep 'Land' at 0.5 from being called.
  tw.StepFrames(9);
  EXPECT_THAT(receiver->calls, ElementsAre("Land()", "Land()"));
  EXPECT_EQ(
      tw.log().CountText("Animation event 'Nobody' of clip 'Walk' has no receiver on 'Zombie'"),
      1u);
}

// A figure: Zombie / Hips / Spine / Chest / Neck / Head, and an arm under the chest that the
// controller maps to LeftUpperArm by another name.
class FigureTest : public AnimatorFixture {
 protected:
  Transform* Child(Transform& parent, const char* name, Vector3 at = Vector3(0.0f, 0.2f, 0.0f)) {
    SceneObject& o = tw->CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    return &o.transform();
  }
  // The offsets put the head at 1.0 + 4 x 0.2 = 1.8 m, the height of the look targets below, so
  // the turns measured there are pure yaw. The hips hang under the animator's object, so the
  // animator has to exist first.
  void Build(Animator& a) {
    Transform* hips = Child(a.transform(), "Hips", Vector3(0.0f, 1.0f, 0.0f));
    Transform* spine = Child(*hips, "Spine");
    Transform* chest = Child(*spine, "Chest");
    arm = Child(*chest, "Arm_L", Vector3(-0.2f, 0.0f, 0.0f));
    head = Child(*Child(*chest, "Neck"), "Head");
  }
  Transform* arm = nullptr;
  Transform* head = nullptr;
};

TEST_F(FigureTest, ClipsPoseBonesFoundByHumanoidName) {
  AnimationClip& raise = Clip("Raise", 1.0f, false);
  raise.bones = {{"LeftUpperArm",
                  {{0.0f, QuaternionFromEuler(Vector3(0.0f))},
                   {1.0f, QuaternionFromEuler(Vector3(80.0f, 0.0f, 0.0f))}}}};
  raise.OnLoaded();
  // Arm_L is found through this mapping and Head by its own name. RightHand has neither, so its
  // lookup gives null.
  controller.humanBones = {{HumanBone::LeftUpperArm, "Arm_L"}};
  Layer("Base", {State("Raise", &raise)});
  Animator& a = MakeAnimator();
  Build(a);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftUpperArm), arm);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::Head), head);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::RightHand), nullptr);
  // Two steps reach halfway between the keys at 0 and 80 degrees, which is 40.
  tw.StepFrames(3);  // normalised time 0.5
  EXPECT_NEAR(arm->localEulerAngles().x, 40.0f, 1e-3f);
  // Seven frames in all play 1.5 s of a 1 s clip.
  tw.StepFrames(4);  // held at the end
  EXPECT_NEAR(arm->localEulerAngles().x, 80.0f, 1e-3f);
}

TEST_F(FigureTest, UpperLayerOverridesTheBonesItKeysByItsWeight) {
  AnimationClip& base = Clip("Swing", 1.0f, true);
  base.bones = {{"LeftUpperArm", {{0.0f, QuaternionFromEuler(Vector3(20.0f, 0.0f, 0.0f))}}}};
  AnimationClip& aim = Clip("Aim", 1.0f, true);
  aim.bones = {{"LeftUpperArm", {{0.0f, QuaternionFromEuler(Vector3(80.0f, 0.0f, 0.0f))}}}};
  controller.humanBones = {{HumanBone::LeftUpperArm, "Arm_L"}};
  Layer("Base", {State("Swing", &base)});
  Layer("Arms", {State("Aim", &aim)});
  Animator& a = MakeAnimator();
  Build(a);
  // Each clip has a single key and so holds one angle. Half weight on the upper layer lands midway
  // between 20 and 80 degrees, at 50.
  a.SetLayerWeight(1, 0.5f);
  tw.StepFrames(2);
  EXPECT_NEAR(arm->localEulerAngles().x, 50.0f, 1e-2f);
}

struct LookCase {
  const char* name;
  Vector3 target;
  float clamp;
  float degreesTurned;  // yaw of the head from its rest
};

class HeadLookTest : public FigureTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(HeadLookTest, InverseKinematicsPassTurnsTheHead) {
  const LookCase& c = GetParam();
  AnimationClip& idle = Clip("Idle", 1.0f, true);
  Layer("Base", {State("Idle", &idle)});
  Animator& a = MakeAnimator();
  Build(a);
  auto* look = a.sceneObject().AddComponent<HeadLook>();
  look->target = c.target;
  look->clamp = c.clamp;
  // One layer and three frames give three passes for layer 0, the entering frame included.
  tw.StepFrames(3);
  EXPECT_NEAR(AngleBetween(head->forward(), axes::kForward), c.degreesTurned, 0.05f);
  EXPECT_THAT(look->layers, ElementsAre(0, 0, 0));

  // Once nothing asks for the look, the head is back at rest the next step.
  look->looking = false;
  tw.StepFrames(1);
  EXPECT_NEAR(AngleBetween(head->forward(), axes::kForward), 0.0f, 0.05f);
}

// In the free case equal offsets in x and z put the target at 45 degrees. The clamped target is
// almost 180 degrees round; its 0.01 in x keeps it from lying exactly opposite, where the side to
// turn to would be undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadLookTest,
    ::testing::Values(LookCase{"Free", Vector3(10.0f, 1.8f, 10.0f), 0.0f, 45.0f},
                      // Clamp 0.5 allows 90 degrees: a target behind is not followed further.
                      LookCase{"ClampedBehind", Vector3(0.01f, 1.8f, -10.0f), 0.5f, 90.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ghast::testing
