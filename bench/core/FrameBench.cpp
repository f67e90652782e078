// Per-frame cost of the engine's walk over behaviours, against the number of behaviours.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

// Times World::RunFrame in two ways: with a fixed population, half Spinners and half Idles, and
// with a batch of objects created and destroyed before each frame. Each run builds its own World,
// and the count argument scales the reported rates.
struct Spinner : Behaviour {
  float angle = 0;
  void Update() override { angle += world().time().deltaTime() * 90.0f; }
};

struct Idle : Behaviour {};

void BM_UpdateBehaviours(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("Spinner").AddComponent<Spinner>();
  // Components that take no part in Update must cost nothing in it.
  for (int i = 0; i < count; ++i) world.CreateObject("Idle").AddComponent<Idle>();
  world.RunFrame();
  for (auto _ : state) world.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
  // Elapsed time over iterations times count. Idles are not in count, so any cost they add shows
  // up as a dearer Spinner.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.CreateObject("Temp");
      o.AddComponent<Spinner>();
      world.Destroy(&o);
    }
    // Timed together with the batch, so cleanup the world leaves for a frame is paid for here.
    world.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroy)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ghast
