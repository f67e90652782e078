#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineSystem.h"
#include "platform/routines/RoutineWait.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A behaviour whose frame hooks the test fills in, to start or stop routines at a chosen point
// of the frame.
struct Hooks : Behaviour {
  std::function<void(Hooks&)> fixed, update, late;
  void FixedUpdate() override {
    if (fixed) fixed(*this);
  }
  void Update() override {
    if (update) update(*this);
  }
  void LateUpdate() override {
    if (late) late(*this);
  }
};

int Frame(World& w) {
  return w.time().frameCount();
}

// Writes the frame number, then waits with `wait` and writes again, `count` times in all.
Routine WriteFrames(World& w, std::vector<int>& out, int count, std::function<RoutineWait()> wait) {
  for (int i = 0; i < count; ++i) {
    out.push_back(Frame(w));
    if (i + 1 < count) co_await wait();
  }
}

Routine WaitThenMark(RoutineWait wait, std::function<void()> mark) {
  co_await std::move(wait);
  mark();
}

Routine CountForever(int& count, std::function<RoutineWait()> wait) {
  for (;;) {
    ++count;
    co_await wait();
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  Hooks& MakeHooks(const std::string& name = "Host") {
    return *tw->CreateObject(name).AddComponent<Hooks>();
  }
  TestWorld tw;
};

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
  struct Case {
    float timeScale;
    double realSecondsToResume;  // < 0: never within the run
  };
  const Case cases[] = {{1.0f, 2.0}, {0.5f, 4.0}, {2.0f, 1.0}, {0.0f, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    TestWorld w;
    w->time().SetTimeScale(c.timeScale);
    Hooks& host = *w->CreateObject("Host").AddComponent<Hooks>();
    double resumedAt = -1.0;
    host.StartRoutine(WaitThenMark(Wait(2.0), [&] { resumedAt = w->time().unscaledTime(); }));
    w.StepSeconds(6.0);
    if (c.realSecondsToResume < 0)
      EXPECT_EQ(resumedAt, -1.0);
    else
      EXPECT_NEAR(resumedAt, c.realSecondsToResume, 1e-6);  // the first frame past the deadline
  }
}

TEST_F(RoutineTest, TinyTimeScaleStillAdvancesAfterHoursOfPlay) {
  // Three hours of play first: a float clock could no longer count 1e-5 s steps.
  tw->time().SetMaximumDeltaTime(3600.0f);
  tw.SetFrameSeconds(3600.0);
  tw.StepFrames(3);
  tw->time().SetMaximumDeltaTime(1.0f);
  tw.SetFrameSeconds(1.0);
  tw->time().SetTimeScale(0.00001f);  // the pause menu's scale: 1e-5 game seconds per frame

  bool resumed = false;
  MakeHooks().StartRoutine(WaitThenMark(Wait(0.001), [&] { resumed = true; }));
  int frames = 0;
  while (!resumed && frames < 200) {
    tw.StepFrames(1);
    ++frames;
  }
  EXPECT_TRUE(resumed);
  EXPECT_GE(frames, 100);
  EXPECT_LE(frames, 101);
}

TEST_F(RoutineTest, OneFrameWaitsWriteOnConsecutiveFramesFromWhereverTheyBegin) {
  // Frames of 0.05 s hold two or three fixed steps, so a routine begun in a fixed step that
  // resumed in the same frame would write twice in it.
  enum class Where { BeforeFirstFrame, FixedStep, Update, LateUpdate };
  struct Case {
    const char* name;
    Where where;
    std::function<RoutineWait()> wait;
  };
  const Case cases[] = {
      {"next frame, before the first frame", Where::BeforeFirstFrame, [] { return NextFrame(); }},
      {"next frame, in a fixed step", Where::FixedStep, [] { return NextFrame(); }},
      {"next frame, in Update", Where::Update, [] { return NextFrame(); }},
      {"next frame, in LateUpdate", Where::LateUpdate, [] { return NextFrame(); }},
      {"zero seconds, in a fixed step", Where::FixedStep, [] { return Wait(0.0); }},
      {"zero seconds, in Update", Where::Update, [] { return Wait(0.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.SetFrameSeconds(0.05);
    Hooks& host = *w->CreateObject("Host").AddComponent<Hooks>();
    std::vector<int> written;
    int begunIn = -1;
    auto begin = [&](Hooks& h) {
      if (begunIn >= 0 || Frame(w.world()) < 2) return;
      begunIn = Frame(w.world());
      h.StartRoutine(WriteFrames(w.world(), written, 5, c.wait));
    };
    switch (c.where) {
      case Where::BeforeFirstFrame:
        begunIn = 0;
        host.StartRoutine(WriteFrames(w.world(), written, 5, c.wait));
        break;
      case Where::FixedStep:
        host.fixed = begin;
        break;
      case Where::Update:
        host.update = begin;
        break;
      case Where::LateUpdate:
        host.late = begin;
        break;
    }
    w.StepFrames(10);
    ASSERT_GE(begunIn, 0);
    EXPECT_THAT(written, ElementsAre(begunIn, begunIn + 1, begunIn + 2, begunIn + 3, begunIn + 4));
  }
}

TEST_F(RoutineTest, EndOfFrameRunsAfterTheFramesUpdates) {
  std::vector<std::string> journal;
  Hooks& host = MakeHooks();
  host.update = [&](Hooks& h) {
    journal.push_back("update@" + std::to_string(Frame(tw.world())));
    if (Frame(tw.world()) == 1)
      h.StartRoutine(WaitThenMark(
          EndOfFrame(), [&] { journal.push_back("end@" + std::to_string(Frame(tw.world()))); }));
  };
  host.late = [&](Hooks&) { journal.push_back("late@" + std::to_string(Frame(tw.world()))); };
  tw.StepFrames(2);
  EXPECT_THAT(journal, ElementsAre("update@1", "late@1", "end@1", "update@2", "late@2"));
}

TEST_F(RoutineTest, RoutinesDueTogetherResumeInTheOrderTheyBeganWaiting) {
  tw.SetFrameSeconds(0.25);
  Hooks& host = MakeHooks();
  std::vector<std::string> order;
  // "first" waits longer but began earlier; both are due in the frame that reaches t = 1.
  host.StartRoutine(WaitThenMark(Wait(1.0), [&] { order.push_back("first"); }));
  tw.StepFrames(1);  // t = 0.25
  host.StartRoutine(WaitThenMark(Wait(0.6), [&] { order.push_back("second"); }));
  tw.StepFrames(2);  // t = 0.75: neither is due
  EXPECT_TRUE(order.empty());
  tw.StepFrames(1);  // t = 1.0
  EXPECT_THAT(order, ElementsAre("first", "second"));
}

TEST_F(RoutineTest, WaitsOfDifferentKindsDueTogetherResumeInTheOrderTheyBegan) {
  // Timed waits are kept by deadline, the others in a list: whatever is due in one frame still
  // resumes in the order it began waiting, across both.
  tw.SetFrameSeconds(0.25);
  Hooks& host = MakeHooks();
  std::vector<std::string> order;
  auto mark = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
  bool open = false;
  const RoutineHandle first = host.StartRoutine(WaitThenMark(Wait(1.0), mark("game time")));
  host.StartRoutine(WaitThenMark(WaitRealtime(1.0), mark("real time")));
  tw.StepFrames(1);  // t = 0.25
  host.StartRoutine(WaitThenMark(Until([&] { return open; }), mark("until")));
  host.StartRoutine(WaitThenMark(Wait(0.75), mark("game time, begun later")));
  host.StartRoutine(WaitThenMark(WaitRealtime(0.75), mark("real time, begun later")));
  tw.StepFrames(1);  // t = 0.5
  host.StartRoutine(WaitThenMark(WaitFor(first), mark("the first routine")));
  host.StartRoutine(WaitThenMark(Wait(0.5), mark("game time, begun last")));
  tw.StepFrames(1);  // t = 0.75: none is due
  EXPECT_TRUE(order.empty());
  open = true;
  tw.StepFrames(1);  // t = 1.0: all are
  EXPECT_THAT(order,
              ElementsAre("game time", "real time", "until", "game time, begun later",
                          "real time, begun later", "the first routine", "game time, begun last"));
}

TEST_F(RoutineTest, RoutineStoppedByOneResumedBeforeItInTheSameFrameDoesNotResume) {
  struct Case {
    const char* name;
    std::function<RoutineWait()> wait;
  };
  const Case cases[] = {
      {"game time", [] { return Wait(0.25); }},
      {"real time", [] { return WaitRealtime(0.25); }},
      {"next frame", [] { return NextFrame(); }},
      {"until", [] { return Until([] { return true; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w(1, 0.25);
    Hooks& host = *w->CreateObject("Host").AddComponent<Hooks>();
    RoutineHandle victim;
    bool victimResumed = false;
    // Both are due in the first frame; the one that began waiting first stops the other.
    host.StartRoutine(WaitThenMark(Wait(0.25), [&] { host.StopRoutine(victim); }));
    victim = host.StartRoutine(WaitThenMark(c.wait(), [&] { victimResumed = true; }));
    w.StepFrames(3);
    EXPECT_FALSE(victimResumed);
    EXPECT_EQ(w->GetSystem<RoutineSystem>()->runningCount(), 0u);
  }
}

TEST_F(RoutineTest, StoppedTimedWaitsNeitherResumeNorHoldUpTheRoutinesAfterThem) {
  // Routines stopped while waiting leave their deadlines behind, and routines started
  // afterwards take their slots. A few stopped ones are skipped as their deadlines come up,
  // many are swept out at once; three in four are stopped here.
  for (const int started : {40, 400}) {
    SCOPED_TRACE(started);
    TestWorld w(1, 0.25);
    Hooks& host = *w->CreateObject("Host").AddComponent<Hooks>();
    std::vector<int> resumed;
    std::vector<int> expected;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < started; ++i)
      handles.push_back(
          host.StartRoutine(WaitThenMark(Wait(1.0), [&resumed, i] { resumed.push_back(i); })));
    for (int i = 0; i < started; ++i) {
      if (i % 4 == 0)
        expected.push_back(i);
      else
        host.StopRoutine(handles[static_cast<std::size_t>(i)]);
    }
    // Longer waits in the freed slots: the old deadlines, due first, must not wake them.
    for (int i = 0; i < 10; ++i) {
      const int id = 1000 + i;
      host.StartRoutine(WaitThenMark(Wait(1.5), [&resumed, id] { resumed.push_back(id); }));
      expected.push_back(id);
    }
    w.StepFrames(5);  // t = 1.25
    EXPECT_EQ(resumed.size(), expected.size() - 10);
    w.StepFrames(1);  // t = 1.5
    EXPECT_THAT(resumed, ElementsAreArray(expected));
    EXPECT_EQ(w->GetSystem<RoutineSystem>()->runningCount(), 0u);
  }
}

TEST_F(RoutineTest, StopsWithItsObjectButNotWhenDisabled) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Hooks&)> act;
    bool keepsRunning;
  };
  const Case cases[] = {
      {"destroyed now", [](TestWorld& w, Hooks& h) { w->DestroyNow(&h.sceneObject()); }, false},
      {"component destroyed", [](TestWorld& w, Hooks& h) { w->Destroy(&h); }, false},
      {"object queued for destruction",
       [](TestWorld& w, Hooks& h) { w->Destroy(&h.sceneObject()); }, false},
      {"deactivated, then activated again",
       [](TestWorld&, Hooks& h) {
         h.sceneObject().SetActive(false);
         h.sceneObject().SetActive(true);
       },
       false},
      {"parent deactivated",
       [](TestWorld&, Hooks& h) { h.transform().parent()->sceneObject().SetActive(false); }, false},
      {"disabled", [](TestWorld&, Hooks& h) { h.SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    SceneObject& parent = w->CreateObject("Parent");
    Hooks& host = *w->CreateObject("Host", &parent.transform()).AddComponent<Hooks>();
    int count = 0;
    host.StartRoutine(CountForever(count, [] { return NextFrame(); }));
    w.StepFrames(2);
    ASSERT_EQ(count, 3);
    c.act(w, host);
    w.StepFrames(3);
    if (c.keepsRunning)
      EXPECT_EQ(count, 6);
    else
      EXPECT_EQ(count, 3);
  }
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsToItsNextWaitAndNeverResumes) {
  struct Case {
    const char* name;
    std::function<void(Hooks&, RoutineHandle)> stop;
  };
  const Case cases[] = {
      {"its own handle", [](Hooks& h, RoutineHandle self) { h.StopRoutine(self); }},
      {"stop all", [](Hooks& h, RoutineHandle) { h.StopAllRoutines(); }},
      {"destroys its object",
       [](Hooks& h, RoutineHandle) { h.world().DestroyNow(&h.sceneObject()); }},
      {"deactivates its object", [](Hooks& h, RoutineHandle) { h.sceneObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    Hooks& host = *w->CreateObject("Host").AddComponent<Hooks>();
    std::vector<std::string> steps;
    RoutineHandle self;
    auto body = [](Hooks& h, RoutineHandle& me, std::vector<std::string>& out,
                   const std::function<void(Hooks&, RoutineHandle)>& stop) -> Routine {
      out.push_back("before");
      co_await NextFrame();
      stop(h, me);
      out.push_back("after stop");
      co_await NextFrame();
      out.push_back("resumed");
    };
    self = host.StartRoutine(body(host, self, steps, c.stop));
    w.StepFrames(3);
    EXPECT_THAT(steps, ElementsAre("before", "after stop"));
    EXPECT_EQ(w->GetSystem<RoutineSystem>()->runningCount(), 0u);
  }
}

Routine Child(std::vector<std::string>& out, int frames) {
  out.push_back("child begins");
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  out.push_back("child ends");
}

Routine Parent(World& w, std::vector<std::string>& out) {
  out.push_back("parent begins@" + std::to_string(Frame(w)));
  co_await Child(out, 2);
  out.push_back("parent goes on@" + std::to_string(Frame(w)));
  co_await Child(out, 0);  // finishes at once: the parent does not wait a frame for it
  out.push_back("parent ends@" + std::to_string(Frame(w)));
}

TEST_F(RoutineTest, AwaitingParentResumesWhenTheChildFinishes) {
  std::vector<std::string> steps;
  MakeHooks().StartRoutine(Parent(tw.world(), steps));
  tw.StepFrames(4);
  EXPECT_THAT(steps,
              ElementsAre("parent begins@0", "child begins", "child ends", "parent goes on@2",
                          "child begins", "child ends", "parent ends@2"));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChild) {
  std::vector<std::string> steps;
  Hooks& host = MakeHooks();
  const RoutineHandle h = host.StartRoutine(Parent(tw.world(), steps));
  tw.StepFrames(1);
  host.StopRoutine(h);
  tw.StepFrames(3);
  EXPECT_THAT(steps, ElementsAre("parent begins@0", "child begins"));
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndTheHandleTellsWhetherItStillRuns) {
  Hooks& host = MakeHooks();
  int count = 0;
  const RoutineHandle looping = host.StartRoutine(CountForever(count, [] { return NextFrame(); }));
  EXPECT_EQ(count, 1);  // synchronously, before any frame
  bool done = false;
  auto instant = [](bool& flag) -> Routine {
    flag = true;
    co_return;
  };
  const RoutineHandle finished = host.StartRoutine(instant(done));
  EXPECT_TRUE(done);

  RoutineSystem& system = *tw->GetSystem<RoutineSystem>();
  EXPECT_TRUE(system.IsRunning(looping));
  EXPECT_FALSE(system.IsRunning(finished));
  // A stale handle whose slot was reused stops nothing.
  int other = 0;
  host.StartRoutine(CountForever(other, [] { return NextFrame(); }));
  host.StopRoutine(finished);
  tw.StepFrames(1);
  EXPECT_EQ(other, 2);
  // Another component cannot stop this one's routine with its handle.
  MakeHooks("Other").StopRoutine(looping);
  tw.StepFrames(1);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAWarning) {
  Hooks& host = MakeHooks("Sleeper");
  host.sceneObject().SetActive(false);
  int count = 0;
  const RoutineHandle h = host.StartRoutine(CountForever(count, [] { return NextFrame(); }));
  EXPECT_TRUE(h.IsNull());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(tw.log().Contains(
      LogLevel::Warning,
      "StartRoutine: 'Sleeper' is inactive or destroyed; the routine was not started"));
}

TEST_F(RoutineTest, FixedStepWaitsResumeOncePerFixedStep) {
  tw.SetFrameSeconds(0.05);  // 0.02 s steps: 2 or 3 per frame
  Hooks& host = MakeHooks();
  int steps = 0;
  host.fixed = [&](Hooks&) { ++steps; };
  int resumes = 0;
  host.StartRoutine(CountForever(resumes, [] { return FixedStep(); }));
  tw.StepFrames(4);
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(resumes, 1 + steps);
  tw->time().SetTimeScale(0.0f);  // no fixed steps, no resumes
  tw.StepFrames(4);
  EXPECT_EQ(resumes, 1 + steps);
}

TEST_F(RoutineTest, RealTimeUntilAndOtherRoutineWaits) {
  tw->time().SetTimeScale(0.0f);  // none of these count game time
  Hooks& host = MakeHooks();
  std::vector<std::string> order;
  bool open = false;
  host.StartRoutine(WaitThenMark(WaitRealtime(0.5), [&] {
    order.push_back("realtime@" + std::to_string(Frame(tw.world())));
  }));
  host.StartRoutine(WaitThenMark(Until([&] { return open; }), [&] {
    order.push_back("until@" + std::to_string(Frame(tw.world())));
  }));
  const RoutineHandle inner = host.StartRoutine(WaitThenMark(Until([&] { return open; }), [] {}));
  host.StartRoutine(WaitThenMark(
      WaitFor(inner), [&] { order.push_back("other@" + std::to_string(Frame(tw.world()))); }));
  tw.StepFrames(35);
  open = true;
  tw.StepFrames(2);
  // 0.5 s is frame 30 at 60 frames a second; the predicate holds from frame 36; the waiter on
  // the inner routine sees it finished in the same walk, after it.
  EXPECT_THAT(order, ElementsAre("realtime@30", "until@36", "other@36"));
}

}  // namespace
}  // namespace ghast::testing
