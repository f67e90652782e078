/*
 * Checks the calls a Behaviour schedules with Invoke: when they run, in what order, and what
 * removes them. A test asks for its calls, then steps a TestWorld whose frames last 0.25 s, and
 * the callbacks write to a local list or counter that is compared at the end. The callbacks hold
 * references to those locals, so the stepping has to happen while they are in scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

struct Host : Behaviour {
  std::function<void(Host&)> update;
  void Update() override {
    if (update) update(*this);
  }
};

int Frame(TestWorld& w) {
  return w->time().frameCount();
}

class DelayedCallTest : public ::testing::Test {
 protected:
  Host& MakeHost() { return *tw->CreateObject("Host").AddComponent<Host>(); }
  TestWorld tw{1, 0.25};
};

TEST_F(DelayedCallTest, RunsAfterItsDelayInGameTimeAndNeverInTheFrameAsked) {
  Host& host = MakeHost();
  std::vector<std::string> calls;
  host.Invoke([&] { calls.push_back("1s@" + std::to_string(Frame(tw))); }, 1.0);
  host.Invoke([&] { calls.push_back("0s@" + std::to_string(Frame(tw))); }, 0.0);
  EXPECT_TRUE(host.IsInvoking());
  host.update = [&](Host& h) {
    if (Frame(tw) == 1)
      h.Invoke([&] { calls.push_back("0s in Update@" + std::to_string(Frame(tw))); }, 0.0);
  };
  // Frames 1 and 2 bring game time to 0.5 s. Frames 3 to 10 add nothing, then 11 and 12 add the
  // missing 0.5 s, so the 1 s call lands on frame 12.
  tw.StepFrames(2);
  tw->time().SetTimeScale(0.0f);  // game time stops: the 1 s call waits
  tw.StepFrames(8);
  tw->time().SetTimeScale(1.0f);
  tw.StepFrames(2);
  EXPECT_THAT(calls, ElementsAre("0s@1", "0s in Update@2", "1s@12"));
  EXPECT_FALSE(host.IsInvoking());
}

TEST_F(DelayedCallTest, CallsDueInTheSameFrameRunEarliestDeadlineFirst) {
  Host& host = MakeHost();
  std::vector<std::string> calls;
  host.Invoke([&] { calls.push_back("late"); }, 0.5);
  host.Invoke([&] { calls.push_back("early"); }, 0.3);
  host.Invoke([&] { calls.push_back("late too"); }, 0.5);
  // Game time is 0.25 s after frame 1, so nothing is due yet; at 0.5 s in frame 2 all three are.
  // The two equal deadlines keep the order in which they were asked for.
  tw.StepFrames(2);
  EXPECT_THAT(calls, ElementsAre("early", "late", "late too"));
}

TEST_F(DelayedCallTest, CancelStopsPendingCallsAlsoFromAnEarlierCallOfTheSameFrame) {
  Host& host = MakeHost();
  Host& other = *tw->CreateObject("Other").AddComponent<Host>();
  std::vector<std::string> calls;
  host.Invoke([&] { calls.push_back("cancelled"); }, 5.0);
  host.CancelInvoke();
  EXPECT_FALSE(host.IsInvoking());

  other.Invoke(
      [&] {
        calls.push_back("first");
        // Has to reach a call that is already due in this frame, yet leave the calls of the
        // component that runs it alone.
        host.CancelInvoke();
      },
      0.5);
  host.Invoke([&] { calls.push_back("second"); }, 0.5);
  other.Invoke([&] { calls.push_back("other's own"); }, 0.5);
  // 30 frames make 7.5 s, which is also past the 5 s deadline of the call cancelled above.
  tw.StepFrames(30);
  EXPECT_THAT(calls, ElementsAre("first", "other's own"));
}

TEST_F(DelayedCallTest, DestroyDropsTheCallsDeactivationAndDisablingDoNot) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Host&)> act;
    bool calls;
  };
  const Case cases[] = {
      {"destroyed now", [](TestWorld& w, Host& h) { w->DestroyNow(&h.sceneObject()); }, false},
      {"destruction queued", [](TestWorld& w, Host& h) { w->Destroy(&h); }, false},
      {"deactivated", [](TestWorld&, Host& h) { h.sceneObject().SetActive(false); }, true},
      {"disabled", [](TestWorld&, Host& h) { h.SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w(1, 0.25);
    Host& host = *w->CreateObject("Host").AddComponent<Host>();
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.5);
    c.act(w, host);
    w.StepFrames(4);
    EXPECT_EQ(calls, c.calls ? 1 : 0);
  }
}

TEST_F(DelayedCallTest, ACallMayDestroyItsOwnerAndAskForMore) {
  Host& host = MakeHost();
  std::vector<std::string> calls;
  host.Invoke(
      [&] {
        calls.push_back("again");
        // Asked for inside a call in frame 1, so even with no delay it waits for frame 2.
        host.Invoke([&] { calls.push_back("then " + std::to_string(Frame(tw))); }, 0.0);
      },
      0.25);
  tw.StepFrames(3);
  host.Invoke(
      [&] {
        calls.push_back("destroying");
        tw->DestroyNow(&host.sceneObject());
      },
      0.25);
  Host& witness = MakeHost();
  // Due in the same frame as the destroying call and after it: shows that the frame's remaining
  // calls still run.
  witness.Invoke([&] { calls.push_back("witness"); }, 0.25);
  tw.StepFrames(2);
  EXPECT_THAT(calls, ElementsAre("again", "then 2", "destroying", "witness"));
}

}  // namespace
}  // namespace ghast::testing
