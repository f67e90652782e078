// One physics step of a zombie crowd: kinematic capsules walking, each with a 10 m sight
// trigger on a layer that meets neither the static world nor the other sensors, plus the rays
// of sight tests and gunfire. Reported per step and per capsule, at two crowd sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ghast {
namespace {

struct Crowd {
  std::vector<Transform*> zombies;
  std::vector<float> phase;
};

// A 100 m square arena with walls and crates, and `count` zombies spread over it.
Crowd BuildArena(World& world, int count) {
  auto box = [&](const Vector3& at, const Vector3& size) {
    SceneObject& o = world.CreateObject("Static");
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>()->size = size;
  };
  box(Vector3(0, -0.5f, 0), Vector3(120, 1, 120));
  for (int i = 0; i < 40; ++i)
    box(Vector3(world.random().Range(-50.0f, 50.0f), 1, world.random().Range(-50.0f, 50.0f)),
        Vector3(2, 2, 2));
  const int zombieLayer = LayerMask::NameToLayer("Zombie");
  const int sensorLayer = LayerMask::NameToLayer("ZombieSensor");
  Crowd crowd;
  for (int i = 0; i < count; ++i) {
    SceneObject& z = world.CreateObject("Zombie");
    z.SetLayer(zombieLayer);
    z.transform().SetPosition(
        Vector3(world.random().Range(-50.0f, 50.0f), 1, world.random().Range(-50.0f, 50.0f)));
    auto* capsule = z.AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    z.AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject& sensor = world.CreateObject("Sensor Trigger", &z.transform());
    sensor.SetLayer(sensorLayer);
    auto* sight = sensor.AddComponent<SphereCollider>();
    sight->isTrigger = true;
    sight->radius = 10.0f;
    crowd.zombies.push_back(&z.transform());
    crowd.phase.push_back(world.random().Range(0.0f, 6.28f));
  }
  return crowd;
}

void BM_CrowdStep(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  world.time().SetFixedDeltaTime(0.02f);
  world.SetClock(std::make_unique<VirtualClock>(0.02));
  const int count = static_cast<int>(state.range(0));
  const int rays = count / 2;
  Crowd crowd = BuildArena(world, count);
  const std::uint32_t mask = LayerMask::GetMask({"Default", "Zombie"});
  std::vector<Vector3> origins, directions;
  for (int i = 0; i < rays; ++i) {
    origins.emplace_back(world.random().Range(-50.0f, 50.0f), 1.5f,
                         world.random().Range(-50.0f, 50.0f));
    const float a = world.random().Range(0.0f, 6.28f);
    directions.emplace_back(std::cos(a), -0.02f, std::sin(a));
  }
  world.RunFrame();
  int step = 0;
  int hits = 0;
  for (auto _ : state) {
    ++step;
    // Each zombie walks a small circle at about 1.5 m/s.
    for (std::size_t i = 0; i < crowd.zombies.size(); ++i) {
      const float a = crowd.phase[i] + step * 0.02f;
      crowd.zombies[i]->Translate(Vector3(std::cos(a), 0, std::sin(a)) * 0.03f, Space::World);
    }
    for (int i = 0; i < rays; ++i) {
      RaycastHit hit;
      hits += Physics::Raycast(origins[i], directions[i], hit, 50.0f, mask,
                               QueryTriggerInteraction::Ignore);
    }
    world.RunFrame();  // one 0.02 s frame: exactly one physics step
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["capsules"] = count;
  state.counters["rays"] = rays;
  state.counters["pairs"] = static_cast<double>(PhysicsSystem::Of(world).contactPairCount());
}
BENCHMARK(BM_CrowdStep)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ghast
