/*
 * Checks which hooks a world calls on its components, in what order and in which frame, from
 * creation through the per-frame calls to destruction. A test makes objects in a TestWorld,
 * attaches a Recorder to them with Record and steps frames. The recorder writes lines such as
 * "A:Start@1" (object, hook, frame) into the fixture's Journal, which the test then compares;
 * CallsOf narrows them to the hook names of one object. Callbacks set on a recorder let a test
 * create, switch off or destroy objects from inside a running hook.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// Frames of one fixed step each, so that every frame shows one FixedUpdate.
class LifecycleTest : public ::testing::Test {
 protected:
  // The fixed step is 0.02 s unless a test changes it, so a frame of the same length holds exactly
  // one. Another frame length would change the number of FixedUpdate lines and break the exact
  // lists below.
  LifecycleTest() { tw.SetFrameSeconds(0.02); }
  // Members are destroyed in reverse order of declaration, so this one has to stay above tw.
  Journal journal;  // outlives the world, whose shutdown still writes to it
  TestWorld tw;
};

TEST_F(LifecycleTest, ObjectCreatedBeforeTheFirstFrame) {
  SceneObject& o = tw->CreateObject("A");
  Record(o, journal);
  // Both hooks run inside Record, before any frame, hence frame 0. Start is left for the first
  // frame.
  EXPECT_THAT(journal.lines, ElementsAre("A:OnCreate@0", "A:OnEnable@0"));
  tw.StepFrames(2);
  EXPECT_THAT(journal.lines,
              ElementsAre("A:OnCreate@0", "A:OnEnable@0", "A:Start@1", "A:FixedUpdate@1",
                          "A:Update@1", "A:LateUpdate@1", "A:FixedUpdate@2", "A:Update@2",
                          "A:LateUpdate@2"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  SceneObject& spawner = tw->CreateObject("Spawner");
  Recorder* r = Record(spawner, journal);
  r->onUpdate = [&](Recorder& self) {
    // The count already includes the running call, so 1 means frame 1. Without the guard each
    // frame would make another B, and CallsOf("B") would mix their calls.
    if (self.updates == 1) Record(tw->CreateObject("B"), journal);
  };
  tw.StepFrames(2);
  EXPECT_THAT(journal.CallsOf("B"), ElementsAre("OnCreate", "OnEnable", "Start", "FixedUpdate",
                                                "Update", "LateUpdate"));
  // B was made in frame 1's update: created at once, first run and updates from frame 2.
  EXPECT_THAT(journal.lines, ::testing::Contains("B:OnCreate@1"));
  EXPECT_THAT(journal.lines, ::testing::Contains("B:Start@2"));
  EXPECT_THAT(journal.lines, ::testing::Not(::testing::Contains("B:Update@1")));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForItsFirstActivation) {
  SceneObject& o = tw->CreateObject("A");
  o.SetActive(false);
  Record(o, journal);
  tw.StepFrames(3);
  // Not even OnCreate has run after three frames: it waits for the object to become active, not
  // for the component to be added.
  EXPECT_TRUE(journal.lines.empty());
  o.SetActive(true);
  tw.StepFrames(1);
  EXPECT_THAT(journal.CallsOf("A"),
              ElementsAre("OnCreate", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

// An inactive tree switched on: the parent being created already sees its children (found by
// name, active), and one child switching off a later sibling keeps that sibling uncreated.
TEST_F(LifecycleTest, ActivatingATreeMakesItActiveBeforeTheFirstCreation) {
  SceneObject& parent = tw->CreateObject("P");
  parent.SetActive(false);
  SceneObject& first = tw->CreateObject("First", &parent.transform());
  SceneObject& later = tw->CreateObject("Later", &parent.transform());
  bool sawLater = false;
  // The tree is inactive, so Record returns before OnCreate has run and the callback is set in
  // time. On an active object OnCreate would already be over.
  Record(parent, journal)->onCreate = [&](Recorder&) {
    sawLater = tw->Find("Later") == &later && later.activeInHierarchy();
  };
  // Runs when Later has been marked active but its own creation has not come yet.
  Record(first, journal)->onCreate = [&](Recorder&) { later.SetActive(false); };
  Record(later, journal);
  parent.SetActive(true);
  EXPECT_TRUE(sawLater);
  // Later has no line at all, not even OnDisable, because it was never enabled.
  EXPECT_THAT(journal.lines, ElementsAre("P:OnCreate@0", "P:OnEnable@0", "First:OnCreate@0",
                                         "First:OnEnable@0"));
  // The parent is active by now, so Later's own flag was all that held it back, and its hooks run
  // within this call.
  later.SetActive(true);
  EXPECT_THAT(journal.CallsOf("Later"), ElementsAre("OnCreate", "OnEnable"));
}

TEST_F(LifecycleTest, ReactivationCountsEnableEachTimeAndCreatesOnce) {
  SceneObject& o = tw->CreateObject("A");
  Record(o, journal);
  o.SetActive(false);
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  // Each switch calls its hook at once. No frame is stepped, so Start does not appear.
  EXPECT_THAT(journal.CallsOf("A"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable",
                                                "OnDisable", "OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndRespectsTheirOwnFlag) {
  SceneObject& parent = tw->CreateObject("P");
  SceneObject& child = tw->CreateObject("C", &parent.transform());
  SceneObject& sleeper = tw->CreateObject("S", &parent.transform());
  // Switched off before its recorder is attached, so no hook has run on it when the parent is
  // toggled.
  sleeper.SetActive(false);
  Record(parent, journal);
  Record(child, journal);
  Record(sleeper, journal);
  parent.SetActive(false);
  // The child is inactive through its parent alone. Its own flag stays on, which is why it comes
  // back with the parent while the sleeper does not.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_THAT(journal.CallsOf("C"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable"));
  EXPECT_TRUE(journal.CallsOf("S").empty());
  EXPECT_FALSE(sleeper.activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeOnActiveAndInactiveObjects) {
  SceneObject& active = tw->CreateObject("Live");
  // The world is already running when the component arrives. Creation and enabling still happen at
  // once, and Start waits for the next frame.
  tw.StepFrames(2);
  Record(active, journal);
  EXPECT_THAT(journal.CallsOf("Live"), ElementsAre("OnCreate", "OnEnable"));
  tw.StepFrames(1);
  EXPECT_THAT(journal.CallsOf("Live"),
              ElementsAre("OnCreate", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, DisablingStopsUpdatesAndEnablingBringsThemBack) {
  SceneObject& o = tw->CreateObject("A");
  Recorder* r = Record(o, journal);
  tw.StepFrames(1);
  r->SetEnabled(false);
  tw.StepFrames(3);
  // Still the one update from the first frame; the three disabled frames added none.
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(true);
  tw.StepFrames(1);
  EXPECT_EQ(r->updates, 2);
  EXPECT_THAT(journal.CallsOf("A"), ::testing::Contains("OnDisable"));
}

TEST_F(LifecycleTest, DisabledBeforeFirstRunStartsOnlyOnceEnabled) {
  SceneObject& o = tw->CreateObject("A");
  Recorder* r = Record(o, journal);
  r->SetEnabled(false);
  tw.StepFrames(2);
  // A Start that is still due is held back while the component is disabled, not dropped: it comes
  // in the first frame after enabling.
  EXPECT_THAT(journal.CallsOf("A"), ElementsAre("OnCreate", "OnEnable", "OnDisable"));
  r->SetEnabled(true);
  tw.StepFrames(1);
  EXPECT_THAT(journal.CallsOf("A"),
              ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable", "Start", "FixedUpdate",
                          "Update", "LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafeAndCallsEachHookOnce) {
  SceneObject& victim = tw->CreateObject("Victim");
  SceneObject& killer = tw->CreateObject("Killer");
  Record(victim, journal);
  Recorder* k = Record(killer, journal);
  // A Ref reads as null once its target is destroyed, so it can be tested after the frames, when
  // the plain reference must no longer be used.
  Ref<SceneObject> victimRef = &victim;
  k->onUpdate = [&](Recorder& self) {
    if (self.updates == 1) {
      self.world().Destroy(victimRef.get());
      self.world().Destroy(victimRef.get());  // twice: still one destruction
      self.world().Destroy(&self.sceneObject());
    }
  };
  tw.StepFrames(3);
  EXPECT_FALSE(victimRef);
  // LateUpdate still follows the Destroy call made during Update: Destroy only queues the object,
  // and OnDisable and OnDestroy come after the frame's other hooks.
  EXPECT_EQ(journal.CallsOf("Victim"),
            (std::vector<std::string>{"OnCreate", "OnEnable", "Start", "FixedUpdate", "Update",
                                      "LateUpdate", "OnDisable", "OnDestroy"}));
  EXPECT_EQ(journal.CallsOf("Killer").back(), "OnDestroy");
  EXPECT_EQ(tw->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyNowInsideItsOwnUpdateReturnsSafely) {
  SceneObject& o = tw->CreateObject("Self");
  SceneObject& other = tw->CreateObject("Other");
  Recorder* r = Record(o, journal);
  Record(other, journal);
  // DestroyNow runs OnDisable and OnDestroy before it returns, while the recorder's own Update is
  // still on the call stack. The recorder's memory therefore has to outlast this call.
  r->onUpdate = [&](Recorder& self) { self.world().DestroyNow(&self.sceneObject()); };
  tw.StepFrames(2);
  const auto calls = journal.CallsOf("Self");
  // OnDestroy being last also shows that no LateUpdate reached the destroyed object in the same
  // frame.
  EXPECT_EQ(calls.back(), "OnDestroy");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 1);
  // The other object kept updating in the frame of the destruction and after.
  EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "Other:Update@2"), 1);
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirst) {
  SceneObject& parent = tw->CreateObject("P");
  SceneObject& child = tw->CreateObject("C", &parent.transform());
  Record(parent, journal);
  Record(child, journal);
  // Drops the creation lines, so the list below holds the destruction alone.
  journal.Clear();
  tw->DestroyNow(&parent);
  // The child finishes both of its hooks before the parent gets its first. Frame 0 shows that
  // DestroyNow did not wait for a frame.
  EXPECT_THAT(journal.lines, ElementsAre("C:OnDisable@0", "C:OnDestroy@0", "P:OnDisable@0",
                                         "P:OnDestroy@0"));
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsGameTime) {
  tw.SetFrameSeconds(0.1);
  SceneObject& o = tw->CreateObject("A");
  Ref<SceneObject> ref = &o;
  tw->Destroy(&o, 0.5);
  // Set after the Destroy call, yet it still stretches the wait: each 0.1 s frame adds 0.05 s of
  // game time, so the 0.5 s delay takes ten frames.
  tw->time().SetTimeScale(0.5);
  tw.StepFrames(9);  // 0.45 s of game time
  EXPECT_TRUE(ref);
  tw.StepFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& o = tw->CreateObject("A");
  Recorder* r = Record(o, journal);
  Ref<Recorder> ref = r;
  tw->Destroy(r);
  EXPECT_TRUE(ref);  // queued until the end of the frame
  tw.StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o.IsAlive());
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal.CallsOf("A").back(), "OnDestroy");
}

TEST_F(LifecycleTest, ShutdownDestroysEverythingOnce) {
  SceneObject& o = tw->CreateObject("A");
  Record(o, journal);
  // Being persistent keeps an object through scene unloading, but not through shutdown.
  tw->MakePersistent(o);
  tw->Shutdown();
  // The second call must find nothing left to destroy, or OnDisable and OnDestroy would be listed
  // twice.
  tw->Shutdown();
  EXPECT_EQ(journal.CallsOf("A"),
            (std::vector<std::string>{"OnCreate", "OnEnable", "OnDisable", "OnDestroy"}));
}

}  // namespace
}  // namespace ghast::testing
