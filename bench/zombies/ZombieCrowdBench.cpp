// The zombie crowd at scale: the survival arena with its real player and N zombies of the
// shipped template, released as the wave spawner releases them (a SpawnHelper aimed at the
// spawner's target, the player), all chasing him and, once there, attacking him. The player
// stands still (held in place, see below) and is kept alive by a health too large for the crowd to
// wear down in the run (his own Health field), so every zombie stays live and chasing or
// attacking throughout.
//
// Reported, for 100 to 2,000 zombies, from the frame timer of the world (real time): the mean
// and 99th percentile of one 0.02 s physics step (FixedUpdate, fixed routines, physics and
// contacts) and of the rest of a frame at 30 frames per second (Update, routines, navigation,
// animators, tweens, LateUpdate), the same per zombie, the parts of each, the memory per zombie
// and the C++ allocations per frame. Each benchmark iteration is one whole frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Heap.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/scenes/SceneManager.h"
#include "player/GambitFPSController.h"
#include "zombies/GhastZombieStateManager.h"
#include "zombies/SpawnHelper.h"
#include "zombies/WaveSpawner.h"

// The C++ allocations made so far by the whole process (AllocationCount.cpp).
std::uint64_t NewCount();

namespace ghast {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kWarmUpSeconds = 2.0;  // routines running, paths found, animators playing
constexpr int kMeasuredFrames = 150;    // 5 s of game time, 250 physics steps


// Collects every fixed step and every frame of the measured part of the run.
class CrowdTimer final : public FrameTimer {
 public:
  void Timed(FrameSection section, double seconds) override {
    if (!recording) return;
    const auto s = static_cast<std::size_t>(section);
    totals[s] += seconds;
    if (section == FrameSection::FixedStep) {
      steps.push_back(seconds);
      stepsThisFrame += seconds;
    } else if (section == FrameSection::Frame) {
      frames.push_back(seconds - stepsThisFrame);
      stepsThisFrame = 0.0;
    }
  }
  bool recording = false;
  std::vector<double> steps;
  std::vector<double> frames;  // without their fixed steps
  std::array<double, static_cast<std::size_t>(FrameSection::Count)> totals{};
  double stepsThisFrame = 0.0;
};

double Mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

WorldOptions BenchWorldOptions() {
  WorldOptions options;
  options.seed = 1;
  options.headless = true;
  // The source tree's content, unless the environment names another.
  if (const char* env = std::getenv("GHAST_CONTENT_DIR"); !env || !*env)
    options.contentDirectory = GHAST_BENCH_CONTENT_DIR;
  return options;
}

// Releases `count` zombies of the template the arena's waves use, as the wave spawner releases
// one (inactive copy under the spawner, a SpawnHelper aimed at its target, then activated), but
// spread over the arena instead of stacked on five spawn points: between 4 and 18 m from the
// player, on the navigation mesh.
int ReleaseZombies(World& world, WaveSpawner& spawner, int count) {
  std::string problem;
  const std::shared_ptr<Template> zombie =
      AssetCache::Of(world).Load<Template>("templates/Zombie.json", problem);
  Transform* target = spawner.Target.get();
  if (!zombie || !target) return 0;
  const Vector3 centre = target->position();
  int released = 0;
  for (int i = 0; i < count; ++i) {
    Vector3 at;
    NavMeshHit hit;
    do {
      at = Vector3(world.random().Range(-18.0f, 18.0f), 0.0f, world.random().Range(-18.0f, 18.0f));
    } while (glm::distance(at, Vector3(centre.x, 0.0f, centre.z)) < 4.0f ||
             !NavMesh::SamplePosition(at, hit, 1.0f, NavMesh::AllAreas));
    SceneObject* copy = Instantiate(world, *zombie, &spawner.transform(), false);
    if (!copy) break;
    copy->SetName(copy->name() + " Wave : 0");
    copy->SetActive(false);
    copy->AddComponent<SpawnHelper>()->Initialize(target, 0, &spawner.transform(), &spawner);
    copy->transform().SetPosition(hit.position);
    const Vector3 toPlayer = centre - hit.position;
    copy->transform().SetEulerAngles(
        Vector3(0.0f, glm::degrees(std::atan2(toPlayer.x, toPlayer.z)), 0.0f));
    copy->SetActive(true);
    ++released;
  }
  return released;
}

void BM_ZombieCrowd(benchmark::State& state) {
  Log::SetEcho(false);
  const int count = static_cast<int>(state.range(0));
  auto world = std::make_unique<World>(BenchWorldOptions());
  world->SetClock(std::make_unique<VirtualClock>(kFrameSeconds));
  SceneManager::Of(*world).LoadScene("Survival Arena");
  world->RunFrame();
  world->RunFrame();
  WaveSpawner* spawner = WaveSpawner::Instance.get();
  GambitFPSController* player = GambitFPSController::Instance.get();
  if (!spawner || !player) {
    state.SkipWithError("the survival arena has no wave spawner or no player");
    return;
  }
  // The arena's own waves stay waiting: the crowd is the bench's.
  spawner->WaveStartDelay = 1e9f;
  player->Health.Health = 1'000'000'000;
  player->Health.currentHealth = 1'000'000'000;

  const std::size_t heapScene = HeapBytesInUse();
  const int released = ReleaseZombies(*world, *spawner, count);
  if (released != count) {
    state.SkipWithError("could not release every zombie");
    return;
  }
  CrowdTimer timer;
  world->SetFrameTimer(&timer);
  // A crowd of thousands shoves the player's capsule about (some 4 m in the measured frames at
  // 2,000); the bench holds him where he stands, as a player would hold his ground, so every
  // run measures the same crowd around the same place.
  Transform& playerAt = player->transform();
  const Vector3 home = playerAt.position();
  const auto frame = [&] {
    world->RunFrame();
    playerAt.SetPosition(home);
  };
  while (world->time().unscaledTime() < kWarmUpSeconds) frame();
  const std::size_t heapCrowd = HeapBytesInUse();

  timer.recording = true;
  const std::uint64_t newsBefore = NewCount();
  for (auto _ : state) frame();
  const std::uint64_t news = NewCount() - newsBefore;
  timer.recording = false;

  int chasing = 0, attacking = 0;
  for (GhastZombieStateManager* z : world->FindObjectsOfType<GhastZombieStateManager>()) {
    chasing += z->currentZombieState == ZombieStates::Chasing;
    attacking += z->currentZombieState == ZombieStates::Attacking;
  }
  if (player->Health.currentHealth <= 0 || chasing + attacking < count || attacking == 0) {
    state.SkipWithError("the crowd stopped chasing, or the player died");
    return;
  }

  const double ms = 1e3;
  const double perZombie = 1e6 / count;  // microseconds per zombie
  const double stepMean = Mean(timer.steps);
  const double frameMean = Mean(timer.frames);
  state.counters["zombies"] = count;
  state.counters["step_ms"] = stepMean * ms;
  state.counters["step_p99_ms"] = Percentile(timer.steps, 0.99) * ms;
  state.counters["frame_ms"] = frameMean * ms;
  state.counters["frame_p99_ms"] = Percentile(timer.frames, 0.99) * ms;
  state.counters["step_us_per_zombie"] = stepMean * perZombie;
  state.counters["frame_us_per_zombie"] = frameMean * perZombie;
  const auto part = [&](FrameSection s, const std::vector<double>& samples) {
    return timer.totals[static_cast<std::size_t>(s)] / static_cast<double>(samples.size()) * ms;
  };
  state.counters["fixedupdate_ms"] = part(FrameSection::FixedUpdate, timer.steps);
  state.counters["physics_ms"] = part(FrameSection::Physics, timer.steps);
  state.counters["update_ms"] = part(FrameSection::Update, timer.frames);
  state.counters["routines_ms"] = part(FrameSection::Routines, timer.frames);
  state.counters["navigation_ms"] = part(FrameSection::Navigation, timer.frames);
  state.counters["animation_ms"] = part(FrameSection::Animation, timer.frames);
  state.counters["tweens_ms"] = part(FrameSection::Tweens, timer.frames);
  state.counters["KB_per_zombie"] =
      static_cast<double>(heapCrowd - heapScene) / 1024.0 / static_cast<double>(count);
  state.counters["news_per_frame"] =
      static_cast<double>(news) / static_cast<double>(timer.frames.size());
  state.counters["attacking"] = attacking;
  state.SetItemsProcessed(state.iterations() * count);
  state.SetLabel(HeapAllocatorName());

  world->SetFrameTimer(nullptr);
  world.reset();
}
BENCHMARK(BM_ZombieCrowd)
    ->Arg(100)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ghast
