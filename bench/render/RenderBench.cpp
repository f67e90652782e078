// Cost of the headless rendering model per frame: particle simulation against the number of
// living particles, and trails against the number of trails.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace ghast {
namespace {

void BM_SimulateParticles(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  auto* p = world.CreateObject("Sparks").AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->maxParticles = count;
  p->startLifetime = 1e6f;  // nobody dies while we measure
  p->gravityModifier = 1.0f;
  p->Emit(count);
  for (auto _ : state) p->Simulate(1.0f / 60.0f);
  benchmark::DoNotOptimize(p->particles().data());
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_particle"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_SimulateParticles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Whole frames with moving trails: the render phase lays and drops points for each.
void BM_TrailFrames(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  const auto count = static_cast<int>(state.range(0));
  std::vector<TrailRenderer*> trails;
  for (int i = 0; i < count; ++i) {
    auto* t = world.CreateObject("Runner").AddComponent<TrailRenderer>();
    t->time = 0.5f;
    trails.push_back(t);
  }
  float z = 0.0f;
  for (auto _ : state) {
    z += 0.5f;
    for (TrailRenderer* t : trails) t->transform().SetPosition(Vector3(0, 0, z));
    world.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_trail"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrailFrames)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ghast
