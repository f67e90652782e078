/*
 * Checks two kinds of event: Event, whose handlers are added in code, and BoundEvent, which also
 * holds calls made of a target, a method name and an argument. Handlers write to a local list, and
 * the list's order shows who ran in which raise. Several tests change the handlers or destroy
 * their owners while a raise is under way, since that is where the order of steps matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/Event.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// Static events as game code declares them, raised here before any world exists.
struct Wallet {
  // One instance for the whole program, so a handler left on it would outlast the test that added
  // it.
  static inline Event<int> CoinsUpdated;
};

// An empty component, needed only as an owner for handlers and a target for bound calls.
struct Listener : Behaviour {};

TEST(EventTest, StaticEventNeedsNoWorld) {
  std::vector<int> seen;
  Wallet::CoinsUpdated.Raise(1);  // no handler yet: nothing happens
  const EventToken token =
      Wallet::CoinsUpdated.Subscribe([&](int coins) { seen.push_back(coins); });
  Wallet::CoinsUpdated.Raise(120);
  // The handler refers to the local vector, so it has to be off the static event before the test
  // returns.
  Wallet::CoinsUpdated.Unsubscribe(token);
  Wallet::CoinsUpdated.Raise(130);
  EXPECT_THAT(seen, ElementsAre(120));
  EXPECT_EQ(Wallet::CoinsUpdated.handlerCount(), 0u);
}

TEST(EventTest, ARaiseWalksTheListAsItWasWhenTheRaiseBegan) {
  Event<int> changed;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference and needs the token that
  // the later Subscribe returns.
  EventToken second = 0;
  bool added = false;
  changed.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Without this guard raise 2 would add another "late" handler.
    if (!added) {
      added = true;
      changed.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    }
    changed.Unsubscribe(second);
  });
  second = changed.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  changed.Raise(1);
  changed.Raise(2);
  // The handler added during raise 1 runs from raise 2; the one removed during raise 1 still
  // ran in it and is gone from raise 2.
  EXPECT_THAT(calls, ElementsAre("first 1", "second 1", "first 2", "late 2"));
}

TEST(EventTest, TokensAreUniqueAcrossEvents) {
  Event<> a;
  Event<> b;
  int aCalls = 0;
  const EventToken ta = a.Subscribe([&] { ++aCalls; });
  const EventToken tb = b.Subscribe([] {});
  EXPECT_NE(ta, tb);
  // If each event numbered its tokens for itself, both could be equal and this would remove a's
  // handler.
  a.Unsubscribe(tb);  // names b's handler, not a's
  a.Raise();
  EXPECT_EQ(aCalls, 1);
}

TEST(EventTest, HandlerBoundToAComponentNeverRunsAfterItDied) {
  TestWorld tw;
  Listener& early = *tw->CreateObject("Early").AddComponent<Listener>();
  Listener& doomed = *tw->CreateObject("Doomed").AddComponent<Listener>();
  Event<int> changed;
  std::vector<std::string> calls;
  changed.Subscribe(early, [&](int v) {
    calls.push_back("early " + std::to_string(v));
    // Unlike an unsubscribed handler, which still runs in the raise that removed it, one whose
    // owner dies is skipped at once: "doomed 1" is not written.
    if (v == 1) tw->DestroyNow(&doomed.sceneObject());  // dies within this raise
  });
  changed.Subscribe(doomed, [&](int v) { calls.push_back("doomed " + std::to_string(v)); });
  changed.Subscribe([&](int v) { calls.push_back("free " + std::to_string(v)); });
  changed.Raise(1);
  changed.Raise(2);
  EXPECT_THAT(calls, ElementsAre("early 1", "free 1", "early 2", "free 2"));
  EXPECT_EQ(changed.handlerCount(), 2u);  // the dead one was dropped
}

TEST(BoundEventTest, AuthoredCallsFirstAndRemoveAllListenersKeepsThem) {
  TestWorld tw;
  Listener& button = *tw->CreateObject("Button").AddComponent<Listener>();
  Listener& gone = *tw->CreateObject("Gone").AddComponent<Listener>();
  std::vector<std::string> calls;
  // Stands in for the real method lookup and records the name, with the argument in brackets when
  // it is a string.
  BoundEvent::SetMethodCaller([&](Object&, std::string_view method, const BoundArgument& arg) {
    std::string line = "bound " + std::string(method);
    if (const auto* text = std::get_if<std::string>(&arg)) line += "(" + *text + ")";
    calls.push_back(line);
    return true;
  });
  BoundEvent onClick;
  onClick.calls.push_back({&button, "OpenSceneByName", std::string("Main Menu")});
  // Its target is destroyed before the first Invoke. Were it still called, "bound ClosePanel"
  // would appear twice per Invoke.
  onClick.calls.push_back({&gone, "ClosePanel", {}});
  onClick.calls.push_back({&button, "ClosePanel", {}});
  tw->DestroyNow(&gone.sceneObject());
  onClick.AddListener([&] { calls.push_back("listener"); });

  onClick.Invoke();
  onClick.RemoveAllListeners();
  onClick.Invoke();
  // The caller is shared by all bound events and refers to the local list, so it is reset before
  // that list goes away.
  BoundEvent::SetMethodCaller(nullptr);

  EXPECT_THAT(calls, ElementsAre("bound OpenSceneByName(Main Menu)", "bound ClosePanel", "listener",
                                 "bound OpenSceneByName(Main Menu)", "bound ClosePanel"));
  EXPECT_EQ(onClick.listenerCount(), 0u);
}

}  // namespace
}  // namespace ghast::testing
