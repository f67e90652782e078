/*
 * Tests how an animator moves between states: by triggers, exit times, conditions, any-state
 * transitions and Play, and what speeds, disabling and destruction do to it. A test builds states
 * and transitions with the fixture's helpers, makes the animator, changes parameters between
 * frames and steps. Results are read from the state info, or from the journal when the order and
 * times of the enter, update and exit calls matter. A behaviour has to be recorded on its state
 * before the state is moved into a layer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/core/Log.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Every step is 0.25 s; an animator's first frame enters its default state without advancing
// it, so after frame k the default state stands at normalised time (k - 1) * 0.25 / length.
class StateMachineTest : public AnimatorFixture {};

TEST_F(StateMachineTest, TriggerFiresOneTransitionAndIsConsumed) {
  AnimationClip& loop = Clip("Loop", 1.0f, true);
  controller.parameters = {Param("Go", Type::Trigger)};
  // Both transitions test the same trigger: it must carry the animator one state only.
  Layer("Base", {State("A", &loop, {To("B", {When(Mode::If, "Go")})}),
                 State("B", &loop, {To("C", {When(Mode::If, "Go")})}), State("C", &loop)});
  Animator& a = MakeAnimator();
  tw.StepFrames(2);
  ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));

  a.SetTrigger("Go");
  // GetBool reads a trigger as well, which lets the test see it set before the step and cleared by
  // the transition that took it.
  EXPECT_TRUE(a.GetBool("Go"));
  tw.StepFrames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_FALSE(a.GetBool("Go"));
  // B would leave for C as soon as the trigger was seen again, so staying in B for three more
  // frames shows that it was used up.
  tw.StepFrames(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));

  // A trigger no transition takes stays set; a reset one fires nothing.
  a.Play("C", 0, 0.0f);
  // C has no transitions, so nothing can consume the trigger during the next two frames.
  a.SetTrigger("Go");
  tw.StepFrames(2);
  EXPECT_TRUE(a.GetBool("Go"));
  a.ResetTrigger("Go");
  // B leaves for C whenever the trigger is set, so being in B after two frames shows the reset
  // worked.
  a.Play("B", 0, 0.0f);
  tw.StepFrames(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

struct ExitTimeCase {
  const char* name;
  bool loop;
  float exitTime;
  bool gated;  // also needs "Open", which is set once A reaches normalised time 1
  // Normalised time of A's exit with two decimals, as the journal writes it.
  const char* leftAt;
};

class ExitTimeTest : public StateMachineTest, public ::testing::WithParamInterface<ExitTimeCase> {};

TEST_P(ExitTimeTest, LeavesWhenTheStateReachesItsExitTime) {
  const ExitTimeCase& c = GetParam();
  AnimationClip& clip = Clip("A", 1.0f, c.loop);
  AnimationClip& other = Clip("B", 1.0f, true);
  controller.parameters = {Param("Open", Type::Bool)};
  std::vector<AnimatorCondition> gate;
  if (c.gated) gate.push_back(When(Mode::If, "Open"));
  AnimatorState a = State("A", &clip, {AtExit("B", c.exitTime, gate)});
  // B carries no recorder, so the journal ends with A's exit once A has been left.
  Record(a, "A");
  Layer("Base", {std::move(a), State("B", &other)});
  Animator& animator = MakeAnimator();

  // Cases without the gate have already left A by now, at 0.5 or 1.0, except the one with exit
  // time 1.5, which needs two more steps in the loop below.
  tw.StepFrames(5);  // A at 1.0
  if (c.gated) animator.SetBool("Open", true);
  // The bound of 20 frames ends the test with a failure, not a hang, if the transition is never
  // taken.
  for (int i = 0; i < 20 && animator.GetCurrentAnimatorStateInfo(0).IsName("A"); ++i)
    tw.StepFrames(1);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_EQ(RecordingBehaviour::Texts().back(), std::string("A:Exit@") + c.leftAt);
}

// Traced for the gated cases: both pass their exit time before 1.0 with the condition still false.
// When it turns true at 1.0, the looping state waits three steps for 1.75, the next time it passes
// 0.75, while the one that does not loop leaves on the next step, at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitTimeTest,
    ::testing::Values(ExitTimeCase{"LoopingHalfway", true, 0.5f, false, "0.50"},
                      ExitTimeCase{"OnceAtItsEnd", false, 1.0f, false, "1.00"},
                      ExitTimeCase{"LoopingInTheSecondLoop", true, 1.5f, false, "1.50"},
                      // Below 1 a looping state offers its exit time again in every loop: the
                      // condition that came true at 1.0 is taken at 1.75, not at once.
                      ExitTimeCase{"LoopingNextLoopOnceTheConditionHolds", true, 0.75f, true,
                                   "1.75"},
                      // A state that does not loop stays past its exit time, so a late
                      // condition is taken at once.
                      ExitTimeCase{"OnceConditionAfterTheEnd", false, 0.5f, true, "1.25"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BehaviourCallsCase {
  const char* name;
  float duration;
  // The whole expected journal, in order; an extra or missing call fails the case.
  std::vector<std::string> calls;
};

class BehaviourCallsTest : public StateMachineTest,
                           public ::testing::WithParamInterface<BehaviourCallsCase> {};

TEST_P(BehaviourCallsTest, EnterUpdateAndExitCarryTheStatesNormalisedTime) {
  AnimationClip& idle = Clip("Idle", 1.0f, true);
  AnimationClip& attack = Clip("Attack", 1.0f, false);
  controller.parameters = {Param("Attack", Type::Trigger)};
  AnimatorStateTransition back = AtExit("Idle", 1.0f);
  // Zero cuts straight to Idle; a longer time keeps the attack playing while it is blended out.
  back.duration = GetParam().duration;
  AnimatorState attackState = State("Attack", &attack, {back});
  Record(attackState, "atk");
  Layer("Base",
        {State("Idle", &idle, {To("Attack", {When(Mode::If, "Attack")})}), std::move(attackState)});
  Animator& a = MakeAnimator();
  tw.StepFrames(1);
  a.SetTrigger("Attack");
  // Three seconds are more than either case needs: the attack is entered on the first of these
  // frames and left by the seventh at the latest. The trigger was consumed on entry, so the attack
  // does not start again in the frames that remain.
  tw.StepFrames(12);
  EXPECT_EQ(RecordingBehaviour::Texts(), GetParam().calls);
}

// In the cut, the step that reaches 1.00 reports the exit in place of an update. With the 0.5 s
// blend that step still updates, and two steps later the exit comes at 1.00 + 0.50. The clip does
// not loop, but its normalised time runs on past 1 all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, BehaviourCallsTest,
    ::testing::Values(BehaviourCallsCase{"Cut",
                                         0.0f,
                                         {"atk:Enter@0.00", "atk:Update@0.25", "atk:Update@0.50",
                                          "atk:Update@0.75", "atk:Exit@1.00"}},
                      // While the transition blends it out the state still updates, past its end.
                      BehaviourCallsCase{"BlendedOutOverHalfASecond",
                                         0.5f,
                                         {"atk:Enter@0.00", "atk:Update@0.25", "atk:Update@0.50",
                                          "atk:Update@0.75", "atk:Update@1.00", "atk:Update@1.25",
                                          "atk:Exit@1.50"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, EveryAnimatorPlaysItsOwnCopiesOfTheBehaviours) {
  AnimationClip& clip = Clip("Walk", 1.0f, true);
  AnimatorState walk = State("Walk", &clip);
  Record(walk, "walk");
  Layer("Base", {std::move(walk)});
  // Read from the controller because walk itself has been moved from. This is the original the
  // animators' copies are compared with.
  const AnimationStateBehaviour* prototype =
      controller.layers[0].states[0].behaviours.items()[0].behaviour.get();
  MakeAnimator("First");
  MakeAnimator("Second");
  // One frame enters the default state on both animators, which gives exactly one line each.
  tw.StepFrames(1);
  const auto& lines = RecordingBehaviour::Journal();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "walk:Enter@0.00");  // the field as the controller set it
  EXPECT_NE(lines[0].instance, lines[1].instance);
  EXPECT_NE(lines[0].instance, prototype);
  EXPECT_NE(lines[1].instance, prototype);
}

TEST_F(StateMachineTest, NormalisedTimeKeepsGrowingWhileTheStateLoops) {
  AnimationClip& clip = Clip("Walk", 2.0f, true);
  AnimatorState walk = State("Walk", &clip);
  walk.tag = "Moving";
  Layer("Base", {std::move(walk)});
  Animator& a = MakeAnimator();
  tw.StepFrames(21);  // 20 steps of 0.25 s: 5 s, two and a half loops
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_TRUE(info.loop);
  // IsName accepts the bare state name as well as the name qualified by its layer, while
  // shortNameHash is the hash of the bare name.
  EXPECT_TRUE(info.IsName("Walk"));
  EXPECT_TRUE(info.IsName("Base.Walk"));
  EXPECT_FALSE(info.IsName("Run"));
  EXPECT_TRUE(info.IsTag("Moving"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
}

TEST_F(StateMachineTest, SpeedsScaleTheAdvance) {
  AnimationClip& clip = Clip("Walk", 1.0f, true);
  controller.parameters = {Param("WalkSpeed", Type::Float)};
  AnimatorState walk = State("Walk", &clip);
  walk.speed = 2.0f;
  walk.speedParameter = "WalkSpeed";
  Layer("Base", {std::move(walk)});
  Animator& a = MakeAnimator();
  a.SetFloat("WalkSpeed", 0.5f);
  a.speed = 3.0f;
  // The three factors make 3 lengths of the clip per second, so 0.5 s of playback gives 1.5.
  tw.StepFrames(3);  // two steps of 0.25 s at 3 x 2 x 0.5
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
  // The info keeps the state's own speed and its parameter's multiplier apart, and the animator's
  // 3 appears in neither.
  EXPECT_FLOAT_EQ(info.speed, 2.0f);
  EXPECT_FLOAT_EQ(info.speedMultiplier, 0.5f);
}

TEST_F(StateMachineTest, PlayJumpsAtTheNextStepOnTheGivenLayer) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  Layer("Base", {State("Idle", &clip)});
  AnimatorState fire = State("Fire", &clip);
  Record(fire, "fire");
  // The first state is the default one. Having no clip, Empty lets the layer run without playing
  // anything until Play is called.
  Layer("Arms", {State("Empty", nullptr), std::move(fire), State("Reload", &clip)});
  Animator& a = MakeAnimator();
  tw.StepFrames(2);
  RecordingBehaviour::Journal().clear();

  a.Play("Fire", 1, 0.5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Empty"));  // not before the step
  tw.StepFrames(1);
  AnimatorStateInfo arms = a.GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(arms.IsName("Arms.Fire"));
  // A state entered by Play stands at the requested time for that frame and advances from the next
  // one.
  EXPECT_FLOAT_EQ(arms.normalizedTime, 0.5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_THAT(RecordingBehaviour::Texts(), ElementsAre("fire:Enter@0.50"));

  // Without a time, a state that plays goes on; with one, it starts over.
  tw.StepFrames(1);
  // Fire is at 0.75 here and goes on to 1.00, with an update and no new enter.
  a.Play("Fire", 1);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f);
  // An explicit 0 is not the same as no time: the state exits at the 1.00 it had reached, without
  // advancing first, and enters again at 0.00 within the same step.
  a.Play("Fire", 1, 0.0f);
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
  EXPECT_THAT(RecordingBehaviour::Texts(),
              ElementsAre("fire:Enter@0.50", "fire:Update@0.75", "fire:Update@1.00",
                          "fire:Exit@1.00", "fire:Enter@0.00"));

  // Layer -1 finds the state's layer; an unknown state warns and changes nothing.
  a.Play("Reload");
  // The failed call comes after a good one and before the step, so it also shows that the jump to
  // Reload stays pending.
  a.Play("Nowhere");
  tw.StepFrames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Reload"));
  EXPECT_TRUE(tw.log().ContainsText("no state 'Nowhere'"));
}

struct AnyStateCase {
  const char* name;
  bool canTransitionToSelf;
  int enters;  // of "Eat" over four frames with "Eating" held true
};

class AnyStateTest : public StateMachineTest, public ::testing::WithParamInterface<AnyStateCase> {};

TEST_P(AnyStateTest, HeldConditionRestartsTheStateOnlyWhenAllowed) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  controller.parameters = {Param("Eating", Type::Bool)};
  AnimatorState eat = State("Eat", &clip);
  Record(eat, "eat");
  AnimatorControllerLayer& layer = Layer("Base", {State("Walk", &clip), std::move(eat)});
  AnimatorStateTransition any = To("Eat", {When(Mode::If, "Eating")});
  any.canTransitionToSelf = GetParam().canTransitionToSelf;
  // These transitions belong to the layer and not to a state, so they are tested from Walk and
  // from Eat alike.
  layer.anyStateTransitions = {any};
  Animator& a = MakeAnimator();
  tw.StepFrames(1);
  a.SetBool("Eating", true);
  tw.StepFrames(4);
  int enters = 0;
  // rfind with position 0 looks at the start of the text alone, so this is a prefix test; the bool
  // adds 1 for each match.
  for (const std::string& t : RecordingBehaviour::Texts()) enters += t.rfind("eat:Enter", 0) == 0;
  EXPECT_EQ(enters, GetParam().enters);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Eat"));
}

// The condition holds in all four frames. Barred from itself, Eat is entered once from Walk;
// allowed, it is entered in the first frame and restarted in the other three.
INSTANTIATE_TEST_SUITE_P(Cases, AnyStateTest,
                         ::testing::Values(AnyStateCase{"NotToSelf", false, 1},
                                           AnyStateCase{"ToSelf", true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, AnyStateTransitionCutsIntoABlend) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  controller.parameters = {Param("Run", Type::Bool), Param("Death", Type::Trigger)};
  AnimatorStateTransition toRun = To("Run", {When(Mode::If, "Run")});
  // Two seconds take eight steps, so the two frames stepped below leave the animator well inside
  // the blend.
  toRun.duration = 2.0f;
  AnimatorControllerLayer& layer =
      Layer("Base", {State("Walk", &clip, {toRun}), State("Run", &clip), State("Die", &clip)});
  layer.anyStateTransitions = {To("Die", {When(Mode::If, "Death")})};
  Animator& a = MakeAnimator();
  tw.StepFrames(1);
  a.SetBool("Run", true);
  tw.StepFrames(2);
  ASSERT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Run"));
  // The transition to Die sets no duration, and a single step is enough to drop the blend and make
  // Die current.
  a.SetTrigger("Death");
  tw.StepFrames(1);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Die"));
  // With the blend gone, Run must not linger as the next state.
  EXPECT_FALSE(a.GetNextAnimatorStateInfo(0).IsName("Run"));
}

struct ConditionCase {
  const char* name;
  Type type;
  Mode mode;
  float threshold;
  float value;  // set through the setter of the parameter's kind
  bool fires;
};

class ConditionTest : public StateMachineTest,
                      public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, ComparesTheParameterWithTheThreshold) {
  const ConditionCase& c = GetParam();
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  controller.parameters = {Param("P", c.type)};
  Layer("Base",
        {State("A", &clip, {To("B", {When(c.mode, "P", c.threshold)})}), State("B", &clip)});
  Animator& a = MakeAnimator();
  // Each kind needs its own setter, because a setter of the wrong kind is ignored with a warning
  // and the condition would then see an unchanged value. For the bool cases any value but 0 counts
  // as true.
  switch (c.type) {
    case Type::Float:
      a.SetFloat("P", c.value);
      break;
    case Type::Int:
      a.SetInteger("P", static_cast<int>(c.value));
      break;
    default:
      a.SetBool("P", c.value != 0.0f);
      break;
  }
  // The value is set before the first frame, and that frame both enters A and tests its
  // transitions, so one step is enough to reach B.
  tw.StepFrames(1);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires);
}

// Greater is strict: 0.1 against a threshold of 0.1 does not fire. Both come from the same float
// literal, so they are exactly equal and the case needs no tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTest,
    ::testing::Values(ConditionCase{"FloatGreater", Type::Float, Mode::Greater, 0.1f, 0.2f, true},
                      ConditionCase{"FloatNotGreaterAtThreshold", Type::Float, Mode::Greater, 0.1f,
                                    0.1f, false},
                      ConditionCase{"FloatLess", Type::Float, Mode::Less, 0.1f, 0.05f, true},
                      ConditionCase{"IntGreater", Type::Int, Mode::Greater, 0.0f, 1.0f, true},
                      ConditionCase{"IntLessNegative", Type::Int, Mode::Less, 0.0f, -1.0f, true},
                      ConditionCase{"IntEquals", Type::Int, Mode::Equals, 2.0f, 2.0f, true},
                      ConditionCase{"IntEqualsOther", Type::Int, Mode::Equals, 2.0f, 3.0f, false},
                      ConditionCase{"IntNotEqual", Type::Int, Mode::NotEqual, 2.0f, 3.0f, true},
                      ConditionCase{"BoolIf", Type::Bool, Mode::If, 0.0f, 1.0f, true},
                      ConditionCase{"BoolIfNot", Type::Bool, Mode::IfNot, 0.0f, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, UnknownOrMismatchedParameterWarnsOnceAndIsIgnored) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  controller.parameters = {Param("Eating", Type::Bool)};
  Layer("Base", {State("A", &clip)});
  Animator& a = MakeAnimator();
  a.SetFloat("Vertical", 1.0f);
  a.SetFloat("Vertical", 2.0f);
  // Reading an unknown parameter gives 0 and not the value last set. Two sets and this read
  // together must leave a single warning.
  EXPECT_EQ(a.GetFloat("Vertical"), 0.0f);
  // The name exists but its kind is wrong: the bool stays false, and the warning differs from the
  // one for a missing name.
  a.SetFloat("Eating", 1.0f);
  EXPECT_FALSE(a.GetBool("Eating"));
  EXPECT_EQ(tw.log().CountText("Animator on 'Zombie': parameter 'Vertical' does not exist"), 1u);
  EXPECT_EQ(tw.log().CountText("Animator on 'Zombie': parameter 'Eating' is not a float"), 1u);
}

TEST_F(StateMachineTest, KeepsItsStateWhileDisabledAndStopsAdvancing) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  controller.parameters = {Param("Vertical", Type::Float)};
  Layer("Base", {State("A", &clip)});
  Animator& a = MakeAnimator();
  a.SetFloat("Vertical", 0.7f);
  tw.StepFrames(3);
  a.SetEnabled(false);
  // Without the pause these four frames would add a full 1.0 to the normalised time.
  tw.StepFrames(4);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  a.SetEnabled(true);
  // Enabling again does not re-enter the state: the first frame afterwards already advances from
  // 0.5 to 0.75.
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
  EXPECT_FLOAT_EQ(a.GetFloat("Vertical"), 0.7f);
}

// Destroys its object from the root-motion call, in the middle of the animator's step.
struct Destroyer : Behaviour {
  // DestroyNow takes effect inside the callback, so the animator has to notice on return that its
  // object is gone.
  void OnRootMotion() override { world().DestroyNow(&sceneObject()); }
};

TEST_F(StateMachineTest, ObjectDestroyedDuringTheStepEndsIt) {
  AnimationClip& clip = Clip("Clip", 1.0f, true);
  AnimatorState a = State("A", &clip);
  Record(a, "first");
  Record(a, "second");
  Layer("Base", {std::move(a)});
  Animator& animator = MakeAnimator();
  animator.sceneObject().AddComponent<Destroyer>();
  // The first frame enters A, calls both behaviours and then makes the root-motion call that
  // destroys the object. The other two frames add nothing, and no exit is reported. After this
  // line the animator reference is dead, so the test looks at the journal's texts alone.
  tw.StepFrames(3);
  EXPECT_THAT(RecordingBehaviour::Texts(), ElementsAre("first:Enter@0.00", "second:Enter@0.00"));
}

}  // namespace
}  // namespace ghast::testing
