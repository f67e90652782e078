/*
 * Checks animator controllers as content, from file to running state machine. The first tests take
 * the shipped zombie controller through its states by setting parameters and stepping frames, and
 * run the content checker over the shipped animation folders. The others write small controller
 * files into a temporary content folder and load them through the asset cache. A broken file must
 * be refused with an error that names the file and the place in it, in the same words from the
 * engine and from the checker.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "AnimationTestTypes.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/AssetCache.h"
#include "platform/content/ContentChecker.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

TEST(ShippedAnimationContent, ZombieControllerDrivesTheStatesTheGameNames) {
  // Frames last 0.25 s, so a few steps carry the machine through a blend: three of them are 0.75
  // s.
  TestWorld tw(1, 0.25);
  auto* controller =
      AssetCache::Of(tw.world()).LoadData<AnimatorController>("animators/Zombie.json");
  ASSERT_NE(controller, nullptr);
  // A load can also yield a controller that was not prepared, so a non-null pointer alone does not
  // prove success.
  ASSERT_TRUE(controller->prepared());
  EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);

  Animator* a = tw->CreateObject("Zombie").AddComponent<Animator>();
  a->controller = Ref<AnimatorController>(controller);
  tw.StepFrames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->SetFloat("Vertical", 1.0f);
  tw.StepFrames(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
  EXPECT_NEAR(glm::length(a->velocity()), 0.9f, 1e-3f);  // the walk's authored speed

  a->SetTrigger("HitReaction");
  // Set after the trigger but before the next frame. Parameters are evaluated when the frame runs,
  // so the machine sees both together and picks Hit 2.
  a->SetInteger("HitID", 2);
  tw.StepFrames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Hit"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hit 2"));
  // Nothing is set here: the hit state ends by itself, and with Vertical still at 1 the machine is
  // back in Locomotion within a second.
  tw.StepFrames(4);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));

  a->SetBool("Eating", true);
  tw.StepFrames(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Biting Loop"));
  // Eating is still true, so this also shows that death interrupts the biting loop.
  a->SetInteger("DeathID", 1);
  a->SetTrigger("Death");
  tw.StepFrames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Death 1"));
}

TEST(ShippedAnimationContent, PassesTheContentChecker) {
  // The test run must supply the content folder in this variable; without it the test fails and is
  // not skipped.
  const char* root = std::getenv("GHAST_CONTENT_DIR");
  ASSERT_NE(root, nullptr);
  const ContentChecker::Report report = ContentChecker::CheckAll(root);
  std::vector<std::string> ours;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. Faults in other content folders are left out, so they don't fail an animation test.
  for (const ContentError& e : report.errors)
    if (e.file.rfind("animators/", 0) == 0 || e.file.rfind("animations/", 0) == 0)
      ours.push_back(e.ToString());
  EXPECT_THAT(ours, ::testing::IsEmpty());
}

// A world whose content folder is a temporary one the test writes files into.
class AnimationFilesTest : public ::testing::Test {
 protected:
  // The folders come first because opening an output file does not create its directory. The
  // looping clip is there for controllers that refer to it. The echo is switched off since several
  // tests cause errors on purpose, and the journal is cleared because it is static and would still
  // hold the entries of an earlier test.
  AnimationFilesTest() {
    std::filesystem::create_directories(content.path() / "animators");
    std::filesystem::create_directories(content.path() / "animations");
    Write("animations/Loop.json",
          R"({"type": "AnimationClip", "fields": {"length": 1, "loop": true}})");
    previousEcho = Log::echo();
    Log::SetEcho(false);
    WorldOptions options;
    options.contentDirectory = content.path();
    world = std::make_unique<World>(options);
    world->SetClock(std::make_unique<VirtualClock>(0.25));
    RecordingBehaviour::Journal().clear();
  }
  // The world goes first, while the echo is still off, so anything logged in its teardown stays
  // quiet too.
  ~AnimationFilesTest() override {
    world.reset();
    Log::SetEcho(previousEcho);
  }
  // The path is relative to the content folder, and an existing file is replaced.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(content.path() / path) << text;
  }
  // A controller of one layer "Base" with the given states, as the file would hold them.
  void WriteController(const std::string& states, const std::string& parameters = "[]") {
    // Both arguments are pasted in as raw JSON arrays, unchecked, which lets a test plant a fault
    // in either one. The closing text ends, in turn, the layer, the list of layers, the fields and
    // the file's object.
    Write("animators/Test.json", R"({"type": "AnimatorController", "fields": {"parameters": )" +
                                     parameters + R"(, "layers": [{"name": "Base", "states": )" +
                                     states + "}]}}");
  }
  // May return null or an unprepared controller when the file is faulty, so callers check both.
  AnimatorController* Load() {
    return AssetCache::Of(*world).LoadData<AnimatorController>("animators/Test.json");
  }

  // Members are destroyed in reverse order: the world first, then the log capture, and the folder
  // that the world reads from last.
  TempDir content;
  LogCapture log;
  bool previousEcho = true;
  std::unique_ptr<World> world;
};

TEST_F(AnimationFilesTest, BehaviourFieldsComeFromTheControllerFile) {
  WriteController(R"([{"name": "Bite", "clip": "animations/Loop.json",
      "behaviours": [{"type": "RecordingBehaviour", "fields": {"label": "bite"}}]}])");
  AnimatorController* c = Load();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->prepared());
  Animator* a = world->CreateObject("Zombie").AddComponent<Animator>();
  a->controller = Ref<AnimatorController>(c);
  // The first frame enters the state at time 0; the second is the first update, 0.25 s later. The
  // label in both entries is the one from the file.
  world->RunFrame();
  world->RunFrame();
  EXPECT_THAT(RecordingBehaviour::Texts(), ElementsAre("bite:Enter@0.00", "bite:Update@0.25"));
}

struct BrokenCase {
  const char* name;
  const char* parameters;
  const char* states;
  const char* error;  // the engine error (its start), naming the file and the place
};

class BrokenControllerTest : public AnimationFilesTest,
                             public ::testing::WithParamInterface<BrokenCase> {};

// The fault is sought twice, in the log of the load and in a separate checker run over the same
// folder, so the two reports cannot drift apart unnoticed.
TEST_P(BrokenControllerTest, IsRefusedWithTheFileAndThePlace) {
  WriteController(GetParam().states, GetParam().parameters);
  AnimatorController* c = Load();
  // Refusal may take either form, depending on how far the load gets.
  EXPECT_TRUE(c == nullptr || !c->prepared());
  EXPECT_TRUE(log.ContainsText(GetParam().error))
      << ::testing::PrintToString(log.Texts(LogLevel::Error));

  // The content checker reports the same fault.
  const ContentChecker::Report report = ContentChecker::CheckAll(content.path());
  std::vector<std::string> found;
  for (const ContentError& e : report.errors) found.push_back(e.ToString());
  EXPECT_THAT(found, Contains(StartsWith(GetParam().error)));
}

// The number in a path counts from 0, so states/1/name blames the second of two states named A,
// the one that repeats the name. Except in the case under test, a file is kept valid: the
// wrong-kind case declares Speed as a Float, so its only fault is testing it with If.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenControllerTest,
    ::testing::Values(
        BrokenCase{"UnknownDestination", "[]",
                   R"([{"name": "A", "transitions": [{"destinationState": "Nowhere"}]}])",
                   "animators/Test.json: /fields/layers/0/states/0/transitions/0/"
                   "destinationState: no state named 'Nowhere' in layer 'Base'"},
        BrokenCase{"UnknownParameter", "[]",
                   R"([{"name": "A", "transitions": [{"destinationState": "A",
                       "conditions": [{"mode": "If", "parameter": "Go"}]}]}])",
                   "animators/Test.json: /fields/layers/0/states/0/transitions/0/conditions/0/"
                   "parameter: no parameter named 'Go'"},
        BrokenCase{"TestOfTheWrongKind", R"([{"name": "Speed", "type": "Float"}])",
                   R"([{"name": "A", "transitions": [{"destinationState": "A",
                       "conditions": [{"mode": "If", "parameter": "Speed"}]}]}])",
                   "animators/Test.json: /fields/layers/0/states/0/transitions/0/conditions/0/"
                   "mode: this test does not apply to the parameter 'Speed'"},
        BrokenCase{"DuplicateState", "[]", R"([{"name": "A"}, {"name": "A"}])",
                   "animators/Test.json: /fields/layers/0/states/1/name: a second state named "
                   "'A'"},
        BrokenCase{"UnknownBehaviour", "[]", R"([{"name": "A", "behaviours": [{"type": "Nope"}]}])",
                   "animators/Test.json: /fields/layers/0/states/0/behaviours/0/type: unknown "
                   "state behaviour 'Nope'"},
        BrokenCase{"UnknownMode", "[]",
                   R"([{"name": "A", "transitions": [{"destinationState": "A",
                       "conditions": [{"mode": "Sometimes"}]}]}])",
                   "animators/Test.json: /fields/layers/0/states/0/transitions/0/conditions/0/"
                   "mode: unknown value 'Sometimes' of AnimatorConditionMode"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ghast::testing
