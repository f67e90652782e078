// Navigation costs: building an arena's mesh, and a crowd chasing a moving target at the fixed
// 0.02 s step, next to a bare DetourCrowd loop doing the same work on the same mesh (the
// library's own cost, the floor the engine's agents are measured against).
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/navigation/NavigationSystem.h"

namespace ghast {
namespace {

// Generates an arena as plain triangles, times turning it into a navigation mesh, then times a
// crowd on it, once through the engine's agents and once through Detour directly. Arena supplies
// the geometry for all three benchmarks, while StartOf and TargetAt give both chases the same
// starts and the same target path. Their times compare only while those inputs, kStep and the
// agent counts stay shared. The moving and capacity counters show whether the two runs really
// matched.
constexpr float kStep = 0.02f;

void AddFloor(NavMeshSourceGeometry& g, float half) {
  const int b = static_cast<int>(g.vertices.size());
  for (const Vector3& v : {Vector3(-half, 0, -half), Vector3(half, 0, -half),
                           Vector3(half, 0, half), Vector3(-half, 0, half)})
    g.vertices.push_back(v);
  // Indices are offset by b because the arrays may already hold geometry. This order makes both
  // normals point up: for the first triangle (0,0,2h) x (2h,0,2h) is +Y. Swapping two indices
  // would turn the floor face down.
  for (int i : {b, b + 3, b + 2, b, b + 2, b + 1}) g.indices.push_back(i);
}

// A square arena of `side` metres: a floor, a ring of outer walls, pillars every 14 m and a few
// long walls between them, the shape of a survival level.
NavMeshSourceGeometry Arena(float side) {
  NavMeshSourceGeometry g;
  const float half = side * 0.5f;
  // One metre wider on each side, so that the floor reaches under the outer walls: at side 100
  // they are centred on 50.5 and span 50 to 51.
  AddFloor(g, half + 1.0f);
  const Matrix4 id(1.0f);
  for (int s = 0; s < 4; ++s) {
    const bool alongX = s < 2;
    // s picks the wall: 0 and 1 run along X, 2 and 3 along Z, and odd ones take the positive side.
    // Their length of side + 2 closes the corners.
    const float at = (s % 2 ? 1.0f : -1.0f) * (half + 0.5f);
    NavigationGeometry::AppendBox(alongX ? Vector3(0, 1.5f, at) : Vector3(at, 1.5f, 0),
                                  alongX ? Vector3(side + 2, 3, 1) : Vector3(1, 3, side + 2), id,
                                  g.vertices, g.indices);
  }
  int n = 0;
  // At side 100 the centres run from -43 to 41, seven each way, so 49 pillars; at side 50 from -18
  // to 10, so 9.
  for (float x = -half + 7.0f; x < half - 3.0f; x += 14.0f)
    for (float z = -half + 7.0f; z < half - 3.0f; z += 14.0f, ++n) {
      NavigationGeometry::AppendBox({x, 1.5f, z}, {3, 3, 3}, id, g.vertices, g.indices);
      // n keeps counting across columns, so every third pillar gets a long wall 7 m further along
      // x, halfway to the next column: 17 walls at side 100, 3 at side 50.
      if (n % 3 == 0)
        NavigationGeometry::AppendBox({x + 7.0f, 1.0f, z}, {1, 2, 8}, id, g.vertices, g.indices);
    }
  return g;
}

// Keeps one mesh per side for the life of the process, since the library may call a benchmark
// several times while it settles the iteration count. A failed build leaves the entry null and is
// tried again on the next call.
std::shared_ptr<const NavMeshData> ArenaMesh(float side) {
  static std::map<float, std::shared_ptr<const NavMeshData>> built;
  auto& d = built[side];
  if (!d) d = NavMeshBuilder::Build(Arena(side), {});
  return d;
}

void BM_BuildArena(benchmark::State& state) {
  const float side = static_cast<float>(state.range(0));
  NavMeshBuildSettings settings;
  settings.tileSize = static_cast<int>(state.range(1));
  // Made once outside the loop, so only the build itself is timed.
  const NavMeshSourceGeometry g = Arena(side);
  int polys = 0;
  for (auto _ : state) {
    auto d = NavMeshBuilder::Build(g, settings);
    if (!d) state.SkipWithError("build failed");
    polys = d ? d->polygonCount : 0;
    benchmark::DoNotOptimize(d);
  }
  state.counters["polygons"] = polys;
  state.counters["triangles"] = static_cast<double>(g.indices.size() / 3);
  state.counters["m2"] = side * side;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(side * side));
}
BENCHMARK(BM_BuildArena)
    ->ArgNames({"side", "tile"})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({50, 128})
    ->Args({100, 128})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Start positions on a grid between the pillars, and the target's circle round the centre.
Vector3 StartOf(int i, int count, float side) {
  // The smallest square grid that holds count, filled along x first. For 250 agents at side 100
  // that is 16 to a row, 92 / 16 = 5.75 m apart. count must be positive, or spacing divides by
  // zero.
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float spacing = (side - 8.0f) / static_cast<float>(perRow);
  return {-side * 0.5f + 4.0f + spacing * (static_cast<float>(i % perRow) + 0.5f), 0.0f,
          -side * 0.5f + 4.0f + spacing * (static_cast<float>(i / perRow) + 0.5f)};
}
Vector3 TargetAt(int step) {
  // 0.3 radians per second at a radius of 20 m is 6 m/s, faster than the 3.5 m/s limit of the bare
  // chase. One lap takes about 1047 steps.
  const float a = static_cast<float>(step) * kStep * 0.3f;
  return {20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)};
}

constexpr float kArena = 100.0f;

void BM_AgentsChase(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  World world;
  // Ties each frame to kStep of game time however long it really takes, matching the step given to
  // crowd->update in the bare chase.
  world.SetClock(std::make_unique<VirtualClock>(kStep));
  NavigationSystem& nav = world.GetOrAddSystem<NavigationSystem>();
  if (!nav.Build(Arena(kArena))) state.SkipWithError("build failed");
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = world.CreateObject("Zombie");
    o.transform().SetPosition(StartOf(i, count, kArena));
    agents.push_back(o.AddComponent<NavMeshAgent>());
  }
  int step = 0;
  for (auto _ : state) {
    const Vector3 target = TargetAt(step++);
    // Inside the timed loop on purpose: giving every agent a new destination each frame is part of
    // the cost, as in the bare chase.
    for (NavMeshAgent* a : agents) a->SetDestination(target);
    world.RunFrame();
  }
  // Both chases must be doing the same work: nearly every agent walking.
  int moving = 0;
  for (NavMeshAgent* a : agents) moving += glm::length(a->velocity()) > 0.5f;
  state.counters["moving"] = moving;
  state.counters["agents"] = count;
  state.counters["capacity"] = nav.crowdCapacity();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AgentsChase)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Detour objects must go back through Detour's own free functions; the overloads let one deleter
// serve both types.
struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// The same chase straight on DetourCrowd: same mesh, capacity, agent parameters, avoidance
// settings and destination lookup, nothing else.
void BM_BareCrowdChase(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto data = ArenaMesh(kArena);
  std::unique_ptr<dtNavMesh, DetourFree> nav(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  std::memcpy(params.orig, data->origin, sizeof params.orig);
  params.tileWidth = data->tileWidth;
  params.tileHeight = data->tileHeight;
  params.maxTiles = data->maxTiles;
  params.maxPolys = data->maxPolys;
  nav->init(&params);
  for (const auto& t : data->tiles) {
    // addTile writes links into the buffer and DT_TILE_FREE_DATA hands it to the mesh to free. It
    // therefore has to be a dtAlloc copy, never the cached tile that later runs share.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.size()), DT_ALLOC_PERM));
    std::memcpy(copy, t.data(), t.size());
    nav->addTile(copy, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr);
  }
  // Doubles from 64 until every agent fits: 250 gives 256, 1000 gives 1024, 2000 gives 2048.
  int capacity = 64;
  while (capacity < count) capacity *= 2;
  // Declared after nav so that it is destroyed first, because the crowd keeps a pointer to the
  // mesh.
  std::unique_ptr<dtCrowd, DetourFree> crowd(dtAllocCrowd());
  crowd->init(capacity, 2.0f, nav.get());
  // Starts from the settings in slot 0, changes four fields and stores the result in slot 3, which
  // obstacleAvoidanceType selects below.
  dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 7;
  oa.adaptiveRings = 3;
  oa.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(3, &oa);
  dtQueryFilter* filter = crowd->getEditableFilter(0);
  filter->setIncludeFlags(0xffff);
  filter->setAreaCost(navareas::kJump, 2.0f);

  dtCrowdAgentParams ap;
  // Zeroing also leaves queryFilterType at 0, so the agents path with the filter edited above.
  std::memset(&ap, 0, sizeof ap);
  ap.radius = 0.5f;
  ap.height = 2.0f;
  ap.maxAcceleration = 8.0f;
  ap.maxSpeed = 3.5f;
  // With a radius of 0.5 this looks 6 m around for neighbours, and the path optimisation below
  // reaches 15 m.
  ap.collisionQueryRange = ap.radius * 12.0f;
  ap.pathOptimizationRange = ap.radius * 30.0f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  ap.obstacleAvoidanceType = 3;
  ap.separationWeight = 2.0f;
  for (int i = 0; i < count; ++i) {
    const Vector3 p = StartOf(i, count, kArena);
    // A new crowd hands out slots in order from 0, so i can stand for the agent's index in the
    // loops below.
    crowd->addAgent(&p.x, &ap);
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(nav.get(), 2048);
  int step = 0;
  for (auto _ : state) {
    const Vector3 target = TargetAt(step++);
    for (int i = 0; i < count; ++i) {
      dtPolyRef ref = 0;
      float nearest[3];
      // Looked up again for each agent although the target is the same, to match one
      // SetDestination per agent.
      query->findNearestPoly(&target.x, NavigationSystem::kDestinationExtents, filter, &ref,
                             nearest);
      crowd->requestMoveTarget(i, ref, nearest);
    }
    crowd->update(kStep, nullptr);
  }
  dtFreeNavMeshQuery(query);
  int moving = 0;
  for (int i = 0; i < count; ++i) moving += dtVlen(crowd->getAgent(i)->vel) > 0.5f;
  state.counters["moving"] = moving;
  state.counters["agents"] = count;
  state.counters["capacity"] = capacity;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareCrowdChase)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ghast
