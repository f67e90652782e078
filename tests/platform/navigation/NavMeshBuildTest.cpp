/*
 * Checks how navigation meshes are built, stored and fed from a scene. The builder has to give
 * equal bytes for equal input, a hash that follows the input and a reason when it refuses; the
 * stored form has to survive a round trip and notice damage. The cache tests build on both,
 * finding an earlier result by its hash within one world or, through a data folder, in a later
 * one. The remaining tests gather triangles from scene objects and build from them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "NavTestWorld.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"

namespace ghast::testing {
namespace {

// A cached mesh stands in for a fresh build, so two builds of the same input must not differ, not
// even through the order in which worker threads finish.
TEST(NavMeshBuilderTest, TheSameInputGivesTheSameBytes) {
  // One tile, and many tiles built on worker threads.
  for (int tileSize : {0, 24}) {
    NavMeshBuildSettings settings;
    settings.tileSize = tileSize;
    std::string error;
    auto a = NavMeshBuilder::Build(FloorWithWall(), settings, &error);
    ASSERT_NE(a, nullptr) << error;
    auto b = NavMeshBuilder::Build(FloorWithWall(), settings, &error);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->polygonCount, 0);
    // Tile size 0 means a single tile, so more than one tile is expected exactly when the size is
    // above 0.
    EXPECT_EQ(a->tiles.size() > 1, tileSize > 0);
    EXPECT_EQ(a->inputHash, b->inputHash);
    EXPECT_EQ(a->tiles, b->tiles) << "tile size " << tileSize;
  }
}

// The cache looks builds up by this hash. An input left out of it would let a mesh made for other
// settings or geometry be taken for the right one.
TEST(NavMeshBuilderTest, HashFollowsEveryInputThatChangesTheBuild) {
  const NavMeshSourceGeometry base = FloorWithWall();
  const NavMeshBuildSettings settings;
  const auto h = NavMeshBuilder::Hash(base, settings);

  struct Case {
    const char* what;
    std::function<void(NavMeshSourceGeometry&, NavMeshBuildSettings&)> change;
  };
  const Case cases[] = {
      {"agent radius", [](auto&, auto& s) { s.agentRadius = 0.6f; }},
      {"cell size", [](auto&, auto& s) { s.cellSize = 0.25f; }},
      {"tile size", [](auto&, auto& s) { s.tileSize = 0; }},
      {"max slope", [](auto&, auto& s) { s.agentMaxSlope = 30.0f; }},
      {"a vertex moved", [](auto& g, auto&) { g.vertices[0].x += 0.01f; }},
      {"triangle order", [](auto& g, auto&) { std::swap(g.indices[0], g.indices[1]); }},
      {"a link added", [](auto& g, auto&) { g.links.push_back({}); }},
  };
  for (const Case& c : cases) {
    // Fresh copies, so each change is measured alone against the untouched input.
    NavMeshSourceGeometry g = base;
    NavMeshBuildSettings s = settings;
    c.change(g, s);
    EXPECT_NE(NavMeshBuilder::Hash(g, s), h) << c.what;
  }
}

TEST(NavMeshBuilderTest, InputWithoutWalkableSurfaceIsRefusedWithAReason) {
  struct Case {
    const char* what;
    NavMeshSourceGeometry geometry;
    const char* reason;
  };
  NavMeshSourceGeometry badIndex;
  AddFloor(badIndex, {0, 0, 0}, {4, 0, 4});
  badIndex.indices.back() = 99;
  NavMeshSourceGeometry steep;  // a 60 degree ramp, steeper than the 45 degree limit
  // 17.32 up over 10 along is a slope of 60 degrees. The triangles below are wound to face
  // upwards, so it is the slope that gets them refused and not their direction.
  steep.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 17.32f, 10}, {0, 17.32f, 10}};
  steep.indices = {0, 3, 2, 0, 2, 1};
  NavMeshSourceGeometry facingDown;
  AddFloor(facingDown, {-5, 0, -5}, {5, 0, 5});
  // Reversing the whole index list turns the winding of its triangles round, so the same floor
  // faces down.
  std::reverse(facingDown.indices.begin(), facingDown.indices.end());
  const Case cases[] = {
      {"empty", {}, "no triangles"},
      {"bad index", badIndex, "vertex that does not exist"},
      {"too steep", steep, "nothing in the geometry is walkable"},
      {"floor facing down", facingDown, "nothing in the geometry is walkable"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(NavMeshBuilder::Build(c.geometry, {}, &error), nullptr) << c.what;
    EXPECT_THAT(error, ::testing::HasSubstr(c.reason)) << c.what;
  }
}

TEST(NavMeshBuilderTest, TiledAndSingleTileMeshesGiveTheSameWay) {
  // Tiles must join seamlessly: a path across several tiles is as long as on one tile.
  float lengths[2] = {0, 0};
  const int tileSizes[2] = {0, 24};
  for (int i = 0; i < 2; ++i) {
    TestWorld tw;
    NavigationSystem& nav = tw->GetOrAddSystem<NavigationSystem>();
    // Must be set before Build, which reads the settings.
    nav.buildSettings().tileSize = tileSizes[i];
    ASSERT_TRUE(nav.Build(FloorWithWall()));
    EXPECT_EQ(nav.lastBuild().tiles > 1, tileSizes[i] > 0);
    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    lengths[i] = path.Length();
  }
  // A gap at a tile border would show as a partial path or a detour. The 0.3 m leaves room for
  // corners that fall slightly differently.
  EXPECT_NEAR(lengths[0], lengths[1], 0.3f);
}

TEST(NavMeshDataTest, CacheFormatRoundTripsAndRejectsDamage) {
  auto data = NavMeshBuilder::Build(FloorWithWall(), {});
  ASSERT_NE(data, nullptr);
  const std::vector<unsigned char> bytes = data->Serialize();
  std::string error;
  auto back = NavMeshData::Deserialize(bytes, &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->inputHash, data->inputHash);
  EXPECT_EQ(back->tiles, data->tiles);
  EXPECT_EQ(back->maxPolys, data->maxPolys);

  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
  };
  // The cases fail in different ways: the flipped byte keeps the length and the first bytes
  // intact, so it takes a check of the contents to notice it.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"truncated", [](auto& b) { b.resize(b.size() / 2); }},
      {"a flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x40; }},
      {"other magic", [](auto& b) { b[0] = 'X'; }},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> damaged = bytes;
    c.damage(damaged);
    // Cleared so that the message checked below belongs to this case and not to the one before.
    error.clear();
    EXPECT_EQ(NavMeshData::Deserialize(damaged, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(NavMeshCacheTest, SecondBuildOfTheSameLevelComesFromMemory) {
  TestWorld tw;
  NavigationSystem& nav = tw->GetOrAddSystem<NavigationSystem>();
  ASSERT_TRUE(nav.Build(FloorWithWall()));
  // None means that no cache supplied the mesh and it was built anew.
  EXPECT_EQ(nav.lastBuild().cache, NavMeshCache::Source::None);
  ASSERT_TRUE(nav.Build(FloorWithWall()));
  EXPECT_EQ(nav.lastBuild().cache, NavMeshCache::Source::Memory);
  // Another radius gives another hash, so the mesh in memory no longer matches and a new build is
  // needed.
  nav.buildSettings().agentRadius = 0.4f;
  ASSERT_TRUE(nav.Build(FloorWithWall()));
  EXPECT_EQ(nav.lastBuild().cache, NavMeshCache::Source::None);
}

// A later launch finds the build in the data folder; a damaged file is reported and replaced.
TEST(NavMeshCacheTest, DataFolderKeepsBuildsAcrossLaunchesAndReplacesDamagedFiles) {
  TempDir dir;
  LogCapture log;
  // The echo setting outlives this test, so it is saved here and put back at the end. It is off
  // meanwhile because the damaged file is reported on purpose.
  const bool echo = Log::echo();
  Log::SetEcho(false);
  // One launch is one World, gone when the lambda returns, so what a later launch finds must come
  // from the folder. The deduced return type is a plain value, so the result is a copy that
  // outlives its world.
  auto launch = [&]() {
    WorldOptions options;
    options.dataDirectory = dir.path();
    World world(options);
    NavigationSystem& nav = world.GetOrAddSystem<NavigationSystem>();
    EXPECT_TRUE(nav.Build(FloorWithWall()));
    return nav.lastBuild();
  };
  const auto first = launch();
  EXPECT_EQ(first.cache, NavMeshCache::Source::None);
  const auto file = NavMeshCache(dir.path() / "navcache").FileFor(first.inputHash);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(launch().cache, NavMeshCache::Source::Disk);

  // The file still has the name that belongs to the hash, so the next launch finds it and must
  // notice from its contents that the end is missing.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 7);
  EXPECT_EQ(launch().cache, NavMeshCache::Source::None);
  EXPECT_TRUE(log.ContainsText(file.string()));
  EXPECT_TRUE(log.ContainsText("damaged"));
  log.Clear();
  // The launch before this one rebuilt the mesh and replaced the file, so now it loads from disk
  // again without a report.
  EXPECT_EQ(launch().cache, NavMeshCache::Source::Disk);
  EXPECT_FALSE(log.ContainsText("damaged"));
  Log::SetEcho(echo);
}

TEST(NavigationGeometryTest, GatherTakesOnlyActiveNavigationStaticSourcesOfTheChosenKind) {
  TestWorld tw;
  auto add = [&](const char* name, bool isStatic, bool active, NavMeshGeometrySource kind) {
    SceneObject& o = tw->CreateObject(name);
    o.SetNavigationStatic(isStatic);
    auto* s = o.AddComponent<TestGeometrySource>();
    // The four objects share one mesh, so a count equal to one box's indices means that a single
    // source was taken.
    s->mesh = Mesh::Box();
    s->kind = kind;
    o.SetActive(active);
    return &o;
  };
  SceneObject* floor = add("Floor", true, true, NavMeshGeometrySource::RenderMeshes);
  floor->transform().SetPosition({5, 0, 0});
  // This and the next two differ from the floor in one property each, static, active or kind. They
  // stay at the origin, so one taken by mistake would also fail the check on x.
  add("Prop", false, true, NavMeshGeometrySource::RenderMeshes);
  add("Hidden", true, false, NavMeshGeometrySource::RenderMeshes);
  add("Collider", true, true, NavMeshGeometrySource::PhysicsColliders);

  const auto render = NavigationGeometry::Gather(tw.world(), NavMeshGeometrySource::RenderMeshes);
  EXPECT_EQ(render.indices.size(), Mesh::Box().indices.size());
  // In world space: the box sits around x = 5.
  for (const Vector3& v : render.vertices) EXPECT_NEAR(v.x, 5.0f, 0.5f + 1e-4f);
  const auto colliders =
      NavigationGeometry::Gather(tw.world(), NavMeshGeometrySource::PhysicsColliders);
  EXPECT_EQ(colliders.indices.size(), Mesh::Box().indices.size());
}

// Level floors made of the engine's own pieces: a render mesh or a box collider.
TEST(NavigationGeometryTest, EngineMeshesAndCollidersCountForTheirKind) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> make;
    NavMeshGeometrySource kind;
  };
  const Case cases[] = {
      {"mesh filter", [](SceneObject& o) { o.AddComponent<MeshFilter>()->meshName = "Plane"; },
       NavMeshGeometrySource::RenderMeshes},
      {"box collider",
       [](SceneObject& o) {
         o.AddComponent<BoxCollider>()->size = {10, 0.2f, 10};
       },
       NavMeshGeometrySource::PhysicsColliders},
  };
  for (const Case& c : cases) {
    // Each piece is tried with both sources. A build must succeed in the two matching pairs and
    // fail in the two others.
    for (NavMeshGeometrySource chosen :
         {NavMeshGeometrySource::RenderMeshes, NavMeshGeometrySource::PhysicsColliders}) {
      TestWorld tw;
      SceneObject& floor = tw->CreateObject("Floor");
      floor.SetNavigationStatic(true);
      // Raised to y = 2, so the sample below, with its reach of 0.5, finds a mesh just when the
      // object's transform was applied.
      floor.transform().SetPosition({0, 2, 0});
      c.make(floor);
      NavigationSystem& nav = tw->GetOrAddSystem<NavigationSystem>();
      nav.buildSettings().geometrySource = chosen;
      EXPECT_EQ(nav.RebuildFromScene(), chosen == c.kind) << c.what;
      NavMeshHit hit;
      EXPECT_EQ(NavMesh::SamplePosition({1, 2, 1}, hit, 0.5f, NavMesh::AllAreas), chosen == c.kind)
          << c.what;
    }
  }
}

TEST(NavigationGeometryTest, MirroredTransformsKeepFloorsFacingUp) {
  TestWorld tw;
  SceneObject& o = tw->CreateObject("Floor");
  o.SetNavigationStatic(true);
  // A negative scale on one axis mirrors the triangles and so reverses their winding. Unless
  // gathering turns it back, the floor faces down and the build is refused as not walkable.
  o.transform().SetLocalScale({-1, 1, 1});
  o.AddComponent<TestGeometrySource>()->mesh = Mesh::Plane(10.0f);
  NavigationSystem& nav = tw->GetOrAddSystem<NavigationSystem>();
  EXPECT_TRUE(nav.RebuildFromScene()) << nav.lastBuild().error;
}

TEST(NavigationGeometryTest, SceneWithoutGeometryClearsTheMesh) {
  TestWorld tw;
  NavigationSystem& nav = tw->GetOrAddSystem<NavigationSystem>();
  ASSERT_TRUE(nav.Build(FloorWithWall()));
  // Failing here must also drop the mesh built above, or agents would go on walking a level that
  // is no longer there.
  EXPECT_FALSE(nav.RebuildFromScene());
  EXPECT_FALSE(nav.hasNavMesh());
  // A scene without navigation geometry is an ordinary case, so it is told by the return value and
  // not by a warning.
  EXPECT_EQ(tw.log().Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace ghast::testing
