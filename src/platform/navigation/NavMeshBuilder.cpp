/*
 * Turns triangles and off-mesh links into Detour tile blobs, and hashes the same input so that a
 * result can be matched to it. Build checks the input, derives one voxel configuration and a tile
 * grid, sorts the triangles into buckets and lets several threads run BuildTile. The workers share
 * read-only input and write to separate result slots, which the calling thread gathers after
 * joining them. One failing tile fails the whole build, while an empty tile is left out.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace ghast {
namespace {

// Bumped whenever the build's output for the same input changes, so old cache files miss.
constexpr std::uint64_t kBuildVersion = 1;

// 64-bit FNV-1a: each byte is xored in before the multiplication. The result depends on order, so
// equal inputs match only when fed in the same sequence.
class Fnv1a {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  // Hashes raw bytes, so T must have no padding or pointers, which can differ between equal
  // values.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Recast reports failures through its context; keep the first error for the caller.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, std::size_t(len));
  }
};

// Recast objects come from its own allocator and must go back through the matching free function;
// these deleters do that on each early return.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest power of two not below v: 5 gives 8, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down: 8 and 15 both give 3.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Parallel arrays as Detour takes them: entry i belongs to link i, except in verts, which holds
// six floats a link, start then end.
struct OffMeshArrays {
  std::vector<float> verts;
  std::vector<float> radii;
  std::vector<unsigned short> flags;
  std::vector<unsigned char> areas;
  std::vector<unsigned char> dirs;
  std::vector<unsigned int> ids;
};

// One tile: everything from the heightfield to the Detour blob. Returns an empty blob for a
// tile without walkable polygons; false only when Recast itself failed.
bool BuildTile(BuildContext& ctx, const rcConfig& cfg, const float* verts, int vertCount,
               const std::vector<int>& tris, const OffMeshArrays& links, int tileX, int tileZ,
               const NavMeshBuildSettings& s, std::vector<unsigned char>& out, int& polys) {
  out.clear();
  polys = 0;
  const int triCount = static_cast<int>(tris.size() / 3);
  if (triCount == 0) return true;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  // Zero is Recast's null area; the next call marks the triangles within the slope limit. Steeper
  // ones are still rasterised, since they can block the agent.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris.data(), triCount,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris.data(), areas.data(), triCount, *hf,
                            cfg.walkableClimb))
    return false;
  // The first pass can make low obstacles within the climb walkable, so it runs before the two
  // that take walkability away, from ledges and from spans with too little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return false;
  // The compact form does not refer back to the heightfield, so its memory is released before the
  // later stages allocate theirs.
  hf.reset();
  // Pulls the walkable area in by the agent's radius, so paths can treat the agent as a point.
  // This must precede the distance field, which rcBuildRegions in turn needs.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return false;

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return false;
  // No contours means nothing walkable here: success with an empty blob.
  if (cset->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) return true;
  // Polygon indices are 16-bit and 0xffff marks an unused slot, so the vertex count must stay
  // below it.
  if (pmesh->nverts >= 0xffff) {
    ctx.firstError = "a tile has too many vertices; use smaller tiles";
    return false;
  }

  // Replaces Recast's walkable marker with the game's area number and sets the flag bit of that
  // number, so area 0 gives flag 1. An area mask can then be tested directly against the flags.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = navareas::kWalkable;
    pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Each tile that gets this far is given the full list of links; Detour stores a link only in the
  // tile that holds its start.
  const int linkCount = static_cast<int>(links.ids.size());
  if (linkCount > 0) {
    params.offMeshConVerts = links.verts.data();
    params.offMeshConRad = links.radii.data();
    params.offMeshConFlags = links.flags.data();
    params.offMeshConAreas = links.areas.data();
    params.offMeshConDir = links.dirs.data();
    params.offMeshConUserID = links.ids.data();
    params.offMeshConCount = linkCount;
  }
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tileX;
  params.tileY = tileZ;
  params.tileLayer = 0;
  // Taken from the polygon mesh because building the contours has already cut the border off these
  // bounds, while those in cfg still include it.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    ctx.firstError = "Detour could not make a tile";
    return false;
  }
  // Detour allocated the blob, so it is copied and then released with dtFree.
  out.assign(data, data + size);
  dtFree(data);
  polys = pmesh->npolys;
  return true;
}

}  // namespace

// Settings and links are fed field by field, so struct padding stays out of the hash. Each list's
// length precedes its contents, which marks where one list ends and the next begins. A new setting
// that affects the output must be added here.
std::uint64_t NavMeshBuilder::Hash(const NavMeshSourceGeometry& g, const NavMeshBuildSettings& s) {
  Fnv1a h;
  h.Value(kBuildVersion);
  h.Value(s.agentRadius);
  h.Value(s.agentHeight);
  h.Value(s.agentMaxClimb);
  h.Value(s.agentMaxSlope);
  h.Value(s.cellSize);
  h.Value(s.cellHeight);
  h.Value(s.tileSize);
  h.Value(s.minRegionSize);
  h.Value(s.mergeRegionSize);
  h.Value(s.maxEdgeLength);
  h.Value(s.maxSimplificationError);
  h.Value(g.vertices.size());
  if (!g.vertices.empty()) h.Bytes(g.vertices.data(), g.vertices.size() * sizeof(Vector3));
  h.Value(g.indices.size());
  if (!g.indices.empty()) h.Bytes(g.indices.data(), g.indices.size() * sizeof(int));
  h.Value(g.links.size());
  for (const auto& l : g.links) {
    h.Value(l.start);
    h.Value(l.end);
    h.Value(l.radius);
    h.Value(l.bidirectional);
    h.Value(l.area);
    h.Value(l.userId);
  }
  return h.value();
}

// On failure returns null and fills error if one was given; on success error is left untouched.
std::shared_ptr<const NavMeshData> NavMeshBuilder::Build(const NavMeshSourceGeometry& g,
                                                         const NavMeshBuildSettings& s,
                                                         std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<const NavMeshData> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (g.indices.empty() || g.indices.size() % 3 != 0 || g.vertices.empty())
    return fail("no triangles to build from");
  const int vertCount = static_cast<int>(g.vertices.size());
  // Checked up front because Recast reads vertices by index without a range test.
  for (int i : g.indices)
    if (i < 0 || i >= vertCount) return fail("a triangle refers to a vertex that does not exist");
  if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f || s.agentHeight <= 0.0f)
    return fail("cell sizes and agent height must be positive");

  // Relies on Vector3 being three packed floats, since the whole array is read through this
  // pointer.
  const float* verts = &g.vertices[0].x;
  float bmin[3], bmax[3];
  rcCalcBounds(verts, vertCount, bmin, bmax);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become cell counts. Height and radius round up and climb rounds down, so rounding errs
  // on the strict side: with the defaults, 2.0 high gives 20 cells, a climb of 0.4 gives 4 and a
  // radius of 0.5 gives 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
  cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;

  int gridW = 0, gridH = 0;
  rcCalcGridSize(bmin, bmax, cfg.cs, &gridW, &gridH);
  const bool tiled = s.tileSize > 0;
  const int tileCells = tiled ? s.tileSize : std::max(gridW, gridH);
  // Rounds up so that a partly filled edge tile counts: 300 cells at 128 a tile give (300 + 127) /
  // 128 = 3.
  const int tilesX = std::max(1, (gridW + tileCells - 1) / tileCells);
  const int tilesZ = std::max(1, (gridH + tileCells - 1) / tileCells);
  cfg.tileSize = tileCells;
  // Neighbouring tiles must erode alike at their seam, so each is built with extra cells around
  // it. A radius of 3 cells gives a border of 6 and a field 128 + 12 = 140 cells wide. A single
  // tile has no seam and needs none.
  cfg.borderSize = tiled ? cfg.walkableRadius + 3 : 0;
  cfg.width = tileCells + cfg.borderSize * 2;
  cfg.height = tileCells + cfg.borderSize * 2;
  const float tileWorld = static_cast<float>(tileCells) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;

  auto data = std::make_shared<NavMeshData>();
  data->inputHash = Hash(g, s);
  rcVcopy(data->origin, bmin);
  data->tileWidth = tileWorld;
  data->tileHeight = tileWorld;
  // Detour's default 32-bit reference holds salt, tile and polygon. Tile and polygon share 22 bits
  // here: 15 tiles round up to 16, taking 4 bits and leaving 18 for polygons. The cap of 14 keeps
  // at least 8 polygon bits.
  const int tileBits = std::min(Log2(NextPow2(tilesX * tilesZ)), 14);
  data->maxTiles = 1 << tileBits;
  data->maxPolys = 1 << (22 - tileBits);

  // Each triangle goes to every tile its footprint (plus the border) touches.
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tilesX * tilesZ));
  for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const Vector3& v = g.vertices[static_cast<std::size_t>(g.indices[t + std::size_t(k)])];
      lo[0] = std::min(lo[0], v.x);
      hi[0] = std::max(hi[0], v.x);
      lo[1] = std::min(lo[1], v.z);
      hi[1] = std::max(hi[1], v.z);
    }
    auto cell = [&](float w, float o, int n) {
      return std::clamp(static_cast<int>(std::floor((w - o) / tileWorld)), 0, n - 1);
    };
    // With 25.6 metre tiles and a 1.2 metre border, a triangle from 25 to 26 past the origin
    // widens to 23.8 to 27.2 and goes to tiles 0 and 1.
    const int x0 = cell(lo[0] - border, bmin[0], tilesX),
              x1 = cell(hi[0] + border, bmin[0], tilesX);
    const int z0 = cell(lo[1] - border, bmin[2], tilesZ),
              z1 = cell(hi[1] + border, bmin[2], tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        auto& b = buckets[static_cast<std::size_t>(z * tilesX + x)];
        b.insert(b.end(), {g.indices[t], g.indices[t + 1], g.indices[t + 2]});
      }
  }

  OffMeshArrays links;
  for (const auto& l : g.links) {
    links.verts.insert(links.verts.end(),
                       {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    links.radii.push_back(l.radius);
    links.areas.push_back(static_cast<unsigned char>(l.area));
    // The same scheme as for polygons, so one mask covers links and ground: area 2 gives flag 4.
    links.flags.push_back(static_cast<unsigned short>(1u << l.area));
    links.dirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    links.ids.push_back(l.userId);
  }

  // Tiles are independent: workers take them in turn, and the results are put together in
  // grid order, so the bytes do not depend on the number of threads.
  const int tileCount = tilesX * tilesZ;
  struct TileResult {
    std::vector<unsigned char> blob;
    int polys = 0;
    bool ok = true;
    std::string error;
  };
  // Sized before the threads start, so workers fill their own slots without a lock and no slot
  // moves.
  std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&]() {
    BuildContext ctx;
    // The atomic counter hands each index to one worker only.
    for (int i = next++; i < tileCount; i = next++) {
      const int x = i % tilesX, z = i / tilesX;
      rcConfig tcfg = cfg;
      // The bounds include the border: with the defaults tile 1 spans 24.4 to 52.4 past the
      // origin, 28 metres for its 140 cells. Vertically each tile covers the whole level.
      tcfg.bmin[0] = bmin[0] + static_cast<float>(x) * tileWorld - border;
      tcfg.bmin[1] = bmin[1];
      tcfg.bmin[2] = bmin[2] + static_cast<float>(z) * tileWorld - border;
      tcfg.bmax[0] = bmin[0] + static_cast<float>(x + 1) * tileWorld + border;
      tcfg.bmax[1] = bmax[1];
      tcfg.bmax[2] = bmin[2] + static_cast<float>(z + 1) * tileWorld + border;
      TileResult& r = results[static_cast<std::size_t>(i)];
      // The context is reused, so one tile's error must not carry over to the next.
      ctx.firstError.clear();
      r.ok = BuildTile(ctx, tcfg, verts, vertCount, buckets[static_cast<std::size_t>(i)], links, x,
                       z, s, r.blob, r.polys);
      if (!r.ok) r.error = ctx.firstError.empty() ? "Recast failed" : ctx.firstError;
    }
  };
  // hardware_concurrency may return 0, hence the lower bound; tileCount is at least 1, so the
  // clamp range is valid.
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(8, tileCount));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too; the joins must finish before the results are
  // read.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  // Going in grid order, the error reported is that of the lowest-numbered failing tile, whichever
  // thread finished first.
  for (TileResult& r : results) {
    if (!r.ok) return fail(r.error);
    if (r.blob.empty()) continue;
    data->polygonCount += r.polys;
    data->tiles.push_back(std::move(r.blob));
  }
  if (data->tiles.empty()) return fail("nothing in the geometry is walkable");
  return data;
}

}  // namespace ghast
