// Per-frame cost of timed routines and tweens against how many there are. The menus and HUD
// keep thousands alive at once; 10,000 waiting routines plus 10,000 live tweens must fit in
// well under a millisecond per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineWait.h"
#include "platform/tween/Tweens.h"

namespace ghast {
namespace {

struct Host : Behaviour {};

Routine WaitLong() {
  co_await Wait(1e9);
}

Routine EveryFrame(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

// One waiting routine and one looping tween per object: the requirement's case.
void BM_WaitingRoutinesAndLiveTweens(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& o = world.CreateObject("Item");
    o.AddComponent<Host>()->StartRoutine(WaitLong());
    Tweens::MoveLocalY(o.transform(), 100.0f, 0.5f + 0.001f * (i % 100))
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Yoyo);
  }
  world.RunFrame();
  for (auto _ : state) world.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_routine_and_tween"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutinesAndLiveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that resume on every frame: one resume each per frame.
void BM_RoutinesResumingEveryFrame(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  std::vector<int> counters(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    world.CreateObject("Item").AddComponent<Host>()->StartRoutine(
        EveryFrame(counters[static_cast<std::size_t>(i)]));
  world.RunFrame();
  for (auto _ : state) world.RunFrame();
  benchmark::DoNotOptimize(counters.data());
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesResumingEveryFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Tweens through a getter and a setter, as the UI's fades run.
struct Fader : Behaviour {
  float alpha = 1.0f;
};

void BM_ValueTweens(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Fader& f = *world.CreateObject("Fader").AddComponent<Fader>();
    Tweens::TweenFloat(
        f, [&f] { return f.alpha; }, [&f](float a) { f.alpha = a; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
  }
  world.RunFrame();
  for (auto _ : state) world.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ValueTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ghast
