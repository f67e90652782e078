#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/PreferenceStore.h"

namespace ghast {
namespace {

// A store in a fresh folder beside the other temporary files, removed when the run ends. The
// figures depend on the file system behind the temporary folder.
class BenchStore {
 public:
  BenchStore() {
    folder_ =
        std::filesystem::temp_directory_path() / fmt::format("ghast-prefs-bench-{}", getpid());
    std::filesystem::remove_all(folder_);
    store_ = PreferenceStore::Open(folder_ / "prefs.sqlite");
  }
  ~BenchStore() {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  PreferenceStore& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<PreferenceStore> store_;
};

// What a frame does when it writes the score: one committed set, a handful of keys in turn.
void BM_CommittedSetInt(benchmark::State& state) {
  BenchStore bench;
  const std::string keys[] = {"COINS", "GEMS", "HIGHSCORE", "Level1", "SoundVol"};
  int value = 0;
  for (auto _ : state) {
    bench.store().SetInt(keys[value % 5], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommittedSetInt)->UseRealTime();

void BM_CommittedSetString(benchmark::State& state) {
  BenchStore bench;
  const std::string slot(static_cast<std::size_t>(state.range(0)), 'j');
  for (auto _ : state) bench.store().SetString("Slot1", slot);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommittedSetString)->Arg(256)->Arg(16 << 10)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  BenchStore bench;
  bench.store().SetInt("COINS", 42);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().GetInt("COINS"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->UseRealTime();

// The cost of the explicit flush after N committed writes since the last one. Each write adds a
// page to the log, and SQLite checkpoints on its own once the log reaches 1000 pages, so at
// N = 1000 part of the work has already happened during the (untimed) writes.
void BM_SaveAfterWrites(benchmark::State& state) {
  BenchStore bench;
  const int writes = static_cast<int>(state.range(0));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < writes; ++i) bench.store().SetInt(fmt::format("Upgrade{}", i), round);
    ++round;
    state.ResumeTiming();
    bench.store().Save();
  }
}
BENCHMARK(BM_SaveAfterWrites)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace ghast
