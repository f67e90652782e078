/*
 * Checks tweens from the statement that makes them to their end, kill or silent removal. A Tweens
 * function takes a target, an end value and a duration; the calls chained to it set ease, delay,
 * loops and completion action, and the TweenManager then moves the value as the TestWorld steps
 * its frames. Where a test gives getters and setters, the tween reads its start and writes its
 * progress through them. A Tweener is a handle to one tween and may be kept after that tween has
 * ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

namespace ghast::testing {
namespace {

using ::testing::ElementsAre;

// A widget-like component with a float and a colour, tweened through getters and setters the
// way the UI's opacity and colour helpers do it.
struct Fader : Behaviour {
  float alpha = 1.0f;
  Color color = Color::White();
};

struct Maker : Behaviour {
  std::function<void()> update;
  void Update() override {
    if (update) update();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    panel = &tw->CreateObject("Panel").transform();
    panel->SetLocalPosition({0.0f, 12.25f, 0.0f});
  }
  float Y() const { return panel->localPosition().y; }
  // The Fader is passed as target as well as captured by both lambdas: the target is what
  // Tweens::Kill looks for, and what ends the tween before the lambdas could touch a destroyed
  // Fader. Returns the builder so that the caller can chain options.
  TweenBuilder Fade(Fader& f, float end, float duration) {
    return Tweens::TweenFloat(
        f, [&f] { return f.alpha; }, [&f](float a) { f.alpha = a; }, end, duration);
  }

  TestWorld tw;  // 60 frames a second
  Transform* panel = nullptr;
};

TEST_F(TweenTest, RelativeMoveThereAndBackEndsExactlyWhereItBegan) {
  const Ease eases[] = {Ease::OutBack,      Ease::InBack,    Ease::OutExpo,
                        Ease::InOutElastic, Ease::OutBounce, Ease::InOutSine};
  for (Ease ease : eases) {
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    bool back = false;
    Tweens::MoveLocalY(*panel, 1000.0f, 0.3f).SetRelative().SetEase(ease).OnComplete([&] {
      EXPECT_FLOAT_EQ(Y(), 1012.25f);
      // Made inside the completion of the first move, so its relative start is the end of that
      // move. Together they take 0.5 s of the 0.6 s stepped below.
      Tweens::MoveLocalY(*panel, -1000.0f, 0.2f).SetRelative().SetEase(ease).OnComplete([&] {
        back = true;
      });
    });
    tw.StepSeconds(0.6);
    EXPECT_TRUE(back);
    // Exact on purpose: the panel is shared by all passes of the loop, so an error left by one
    // ease would carry over to the next.
    EXPECT_EQ(Y(), 12.25f);
  }
}

TEST_F(TweenTest, RunsForItsDurationFromTheMomentItWasMade) {
  struct Case {
    int madeInUpdateOf;  // 0: before the first frame
    int completesAt;
  };
  for (const Case c : {Case{0, 30}, Case{10, 40}}) {
    SCOPED_TRACE(c.madeInUpdateOf);
    TestWorld w;
    w->GetOrAddSystem<TweenManager>();  // already running, as in a game with other tweens
    Transform& t = w->CreateObject("Bar").transform();
    std::vector<int> completedAt;
    auto make = [&] {
      Tweens::MoveLocalX(t, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        completedAt.push_back(w->time().frameCount());
      });
    };
    Maker& maker = *w->CreateObject("Maker").AddComponent<Maker>();
    // The first Update already sees frame 1, so the case made before any frame has to be made
    // here.
    if (c.madeInUpdateOf == 0) make();
    maker.update = [&] {
      if (w->time().frameCount() == c.madeInUpdateOf) make();
    };
    w.StepFrames(c.madeInUpdateOf + 15);
    // 15 frames are 0.25 s, half the duration. The tween made in the Update of frame 10 gets
    // nothing from that frame, or it would be one step ahead here and complete at 39.
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-4f);
    w.StepFrames(14);
    EXPECT_TRUE(completedAt.empty());
    w.StepFrames(1);
    EXPECT_THAT(completedAt, ElementsAre(c.completesAt));
    EXPECT_EQ(t.localPosition().x, 10.0f);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tweens::MoveLocalX(*panel, 100.0f, 1.0f);
  tw.StepFrames(30);
  // OutQuad at half time is 1 - 0.5^2 = 0.75.
  EXPECT_NEAR(panel->localPosition().x, 75.0f, 1e-3f);
}

TEST_F(TweenTest, DurationZeroAppliesWithinTheStatementThatMakesIt) {
  int completions = 0;
  // The options come after the call that makes the tween and still count, so the value is applied
  // once the chain is complete. Applied sooner, the move would not be relative and would end at
  // -800 instead of -787.75.
  Tweens::MoveLocalY(*panel, -800.0f, 0.0f).SetRelative().OnComplete([&] { ++completions; });
  EXPECT_EQ(Y(), 12.25f - 800.0f);
  EXPECT_EQ(completions, 1);
  Tweens::Scale(*panel, Vector3(1.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(panel->localScale(), Vector3(1.0f, 0.0f, 1.0f));
  // With a delay it waits like any other tween.
  Tweens::ScaleY(*panel, 1.0f, 0.0f).SetDelay(0.1);
  // Still the old scale: the delay holds back even a tween without duration.
  EXPECT_EQ(panel->localScale().y, 0.0f);
  tw.StepSeconds(0.11);
  EXPECT_EQ(panel->localScale().y, 1.0f);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  Fader& title = *tw->CreateObject("Title").AddComponent<Fader>();
  Fader& other = *tw->CreateObject("Other").AddComponent<Fader>();
  struct Case {
    bool complete;
    // Used only when the kill completes the tween; otherwise the value midway is expected, and -1
    // is a mere filler.
    float alphaAfterKill;
    int completions;
  };
  for (const Case c : {Case{false, -1.0f, 0}, Case{true, 0.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    // Both Faders serve both cases, and the previous case left them at 0.
    title.alpha = other.alpha = 1.0f;
    int completions = 0;
    Fade(title, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Fade(other, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw.StepSeconds(0.5);
    const float midway = title.alpha;
    // The tolerance leaves room for one frame more or less, which is 1/60 = 0.0167 here.
    EXPECT_NEAR(midway, 0.5f, 0.02f);
    // Returns how many tweens it killed. The fade of the other Fader is running too and must not
    // be counted.
    EXPECT_EQ(Tweens::Kill(title, c.complete), 1);
    EXPECT_EQ(title.alpha, c.complete ? c.alphaAfterKill : midway);
    EXPECT_EQ(completions, c.completions);
    tw.StepSeconds(1.0);
    EXPECT_EQ(title.alpha, c.complete ? c.alphaAfterKill : midway);  // nothing moves it now
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(other.alpha, 0.0f);  // another target's tween ran to its end
  }
}

TEST_F(TweenTest, DelayedRelativeTweenTakesItsStartWhenTheDelayEnds) {
  Tweens::MoveLocalY(*panel, 90.0f, 0.5f).SetRelative().SetDelay(3.0);
  tw.StepSeconds(1.0);
  EXPECT_EQ(Y(), 12.25f);
  panel->SetLocalPosition({0.0f, 0.0f, 0.0f});  // moved meanwhile: the rise starts from here
  // 3.6 s in all, past the 3 s delay plus the 0.5 s move. A start taken when the tween was made
  // would give 102.25 instead of 90.
  tw.StepSeconds(2.6);
  EXPECT_EQ(Y(), 90.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    float at1_5;  // value after 1.5 s of 1 s loops from 0 to 10, linear
    // Yoyo turns round after each loop, so an even count ends at the start value and an odd one at
    // the end value; Restart ends at the end value.
    float atEnd;
  };
  const Case cases[] = {{LoopType::Restart, 2, 5.0f, 10.0f},
                        {LoopType::Yoyo, 2, 5.0f, 0.0f},
                        {LoopType::Yoyo, 3, 5.0f, 10.0f}};
  for (const Case& c : cases) {
    TestWorld w(1, 0.25);
    Transform& t = w->CreateObject("Spinner").transform();
    bool done = false;
    Tweens::MoveLocalX(t, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { done = true; });
    w.StepSeconds(0.75);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7.5f);
    w.StepSeconds(0.75);
    // Halfway through the second loop both types read 5: Restart on its way up again, Yoyo on its
    // way back from 10.
    EXPECT_FLOAT_EQ(t.localPosition().x, c.type == LoopType::Yoyo ? 5.0f : c.at1_5);
    w.StepSeconds(c.loops - 1.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localPosition().x, c.atEnd);
  }
  // Forever: never completes.
  bool done = false;
  // A loop count of -1 repeats without end; the 5 s below cover 50 passes of 0.1 s.
  Tweens::ScaleX(*panel, 2.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
  tw.StepSeconds(5.0);
  EXPECT_FALSE(done);
  EXPECT_TRUE(Tweens::IsTweening(*panel));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
  Fader& overlay = *tw->CreateObject("Overlay").AddComponent<Fader>();
  tw->time().SetTimeScale(0.0f);
  Fade(overlay, 0.0f, 0.5f).SetUnscaledTime();
  Tweens::MoveLocalX(*panel, 10.0f, 0.5f);
  tw.StepSeconds(0.6);
  EXPECT_EQ(overlay.alpha, 0.0f);
  // Without SetUnscaledTime a tween counts game time, so it has not moved at all.
  EXPECT_EQ(panel->localPosition().x, 0.0f);
}

TEST_F(TweenTest, TweenOfADeadTargetIsDroppedWithoutASound) {
  Fader& doomed = *tw->CreateObject("Doomed").AddComponent<Fader>();
  bool completed = false;
  Fade(doomed, 0.0f, 0.5f).OnComplete([&] { completed = true; });
  // Targets the Transform rather than the Fader, so the two tweens cover two kinds of target that
  // die with the same object.
  Tweens::MoveLocalX(doomed.transform(), 5.0f, 0.5f).OnComplete([&] { completed = true; });
  // Lets both tweens play for a while first, so they lose their target in the middle of a run.
  tw.StepFrames(5);
  tw->DestroyNow(&doomed.sceneObject());
  tw.StepSeconds(1.0);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tw.log().entries().empty());
  EXPECT_EQ(tw->GetSystem<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenTest, PausedTweenIsDrivenToATimeWithoutPlaying) {
  // As the cutscene ease clips use it: a vector from a start to an end, moved only by Goto.
  Vector3 position(0.0f);
  bool completed = false;
  // Given the world instead of a component, because the value tweened is a plain local vector. The
  // lambdas refer to it, so it has to outlive the tween.
  Tweener clip = Tweens::TweenVector3(
                     tw.world(), [&] { return position; }, [&](const Vector3& p) { position = p; },
                     Vector3(10.0f, 20.0f, 0.0f), 2.0f)
                     .From(Vector3(-10.0f, 0.0f, 0.0f))
                     .SetEase(Ease::InQuad)
                     .Pause()
                     .OnComplete([&] { completed = true; });
  tw.StepSeconds(3.0);
  EXPECT_EQ(position, Vector3(0.0f));  // never played
  // Goto takes seconds, not a fraction: 1.0 of 2 s is t = 0.5, which InQuad turns into 0.25.
  clip.Goto(1.0);
  EXPECT_NEAR(position.x, -5.0f, 1e-5f);  // -10 + 20 * 0.25
  EXPECT_NEAR(position.y, 5.0f, 1e-5f);
  clip.Goto(5.0);  // past the end: the end value, and the tween stays to be driven again
  EXPECT_EQ(position, Vector3(10.0f, 20.0f, 0.0f));
  clip.Goto(0.0);
  EXPECT_EQ(position, Vector3(-10.0f, 0.0f, 0.0f));
  EXPECT_TRUE(clip.IsActive());
  EXPECT_FALSE(completed);
  clip.Kill();
  EXPECT_FALSE(clip.IsActive());
  clip.Goto(1.0);  // a dead handle does nothing
  EXPECT_EQ(position, Vector3(-10.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, HandleOfAFinishedTweenDoesNotReachTheTweenInItsPlace) {
  Tweener first = Tweens::MoveLocalX(*panel, 10.0f, 0.1f);
  tw.StepSeconds(0.2);
  // The rest means nothing unless the first tween has really ended, hence ASSERT.
  ASSERT_FALSE(first.IsActive());
  // Made after the first was cleared away, so it may well reuse its place.
  Tweener second = Tweens::MoveLocalX(*panel, 20.0f, 0.5f).SetEase(Ease::Linear);
  // Kill and Pause through the old handle must both miss: the second tween is still playing below
  // and reaches 20.
  first.Kill();
  first.Pause();
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  tw.StepSeconds(0.6);
  EXPECT_EQ(panel->localPosition().x, 20.0f);
}

TEST_F(TweenTest, TweensMadeByCompletionActionsDuringTheFrameAllPlay) {
  // Hundreds made while the frame's walk is in the middle of the tweens that make them.
  std::vector<Transform*> bars;
  for (int i = 0; i < 150; ++i) bars.push_back(&tw->CreateObject("Bar").transform());
  int done = 0;
  for (Transform* bar : bars) {
    // The pointer is captured by value, since the loop variable is gone by the time the action
    // runs.
    Tweens::MoveLocalX(*bar, 1.0f, 0.1f).OnComplete([&done, bar] {
      Tweens::MoveLocalY(*bar, 2.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&done] { ++done; });
    });
  }
  // Each bar needs two tweens of 0.1 s one after the other, so 0.25 s is enough only if the second
  // starts without a long wait.
  tw.StepSeconds(0.25);
  EXPECT_EQ(done, 150);
  // x comes from the first tween and y from the one its completion made, so a bar whose second
  // tween was lost would show y = 0.
  for (Transform* bar : bars) EXPECT_EQ(bar->localPosition(), Vector3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(tw->GetSystem<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
  Fader& label = *tw->CreateObject("Label").AddComponent<Fader>();
  label.color = Color(0.5f, 0.5f, 0.5f, 0.0f);
  Tweens::TweenColor(
      label, [&] { return label.color; }, [&](const Color& c) { label.color = c; },
      Color(1.0f, 0.0f, 0.5f, 1.0f), 1.0f)
      .SetEase(Ease::Linear);
  tw.StepSeconds(0.5);
  // Halfway between start and end: red (0.5 + 1) / 2 = 0.75, green (0.5 + 0) / 2 = 0.25.
  EXPECT_NEAR(label.color.r, 0.75f, 0.01f);
  EXPECT_NEAR(label.color.g, 0.25f, 0.01f);
  // Blue starts and ends at 0.5, so it does not depend on the time reached and gets a tighter
  // tolerance.
  EXPECT_NEAR(label.color.b, 0.5f, 1e-6f);
  EXPECT_NEAR(label.color.a, 0.5f, 0.01f);
}

}  // namespace
}  // namespace ghast::testing
