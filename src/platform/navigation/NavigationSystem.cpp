/*
 * Keeps a live Detour mesh and moves the registered agents over it. Build gets mesh data from the
 * cache or the builder, and Install makes it live and sets up a crowd on it. Each Navigation phase
 * then runs Step, which hands the agents' settings to the crowd, updates it and writes the results
 * back to agents and transforms. An agent knows its place in the crowd by an index that
 * RebuildCrowd may change, so crowd pointers must not be kept across a rebuild. The queries share
 * one filter and one set of buffers, so two of them must not run at once.
 */
#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationGeometry.h"
#include "platform/navigation/OffMeshLink.h"

namespace ghast {

// Poly refs are passed on as unsigned int, for example to FindLink, and a 64-bit ref would lose
// its upper half there.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "Detour built with 64-bit poly refs");

namespace {

// DetourCrowd moves an agent across an off-mesh connection by itself, with an animation it
// keeps in a private array. The game crosses links with its own animation, so right after each
// crowd step the system switches a freshly started animation off and holds the agent. An
// explicit instantiation is the one place the language lets us name that private member.
using AnimArray = dtCrowdAgentAnimation* dtCrowd::*;
struct CrowdAnimsKey {};
AnimArray CrowdAnimsMember(CrowdAnimsKey);
template <AnimArray Member>
struct CrowdAnimsAccess {
  // Instantiating the template defines the function declared above, with the member pointer as its
  // result. A second instantiation with another member would define it twice.
  friend AnimArray CrowdAnimsMember(CrowdAnimsKey) { return Member; }
};
template struct CrowdAnimsAccess<&dtCrowd::m_agentAnims>;

constexpr int kInitialCapacity = 64;
constexpr int kMaxCorners = 256;
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 2048;
// Closer than this to the end of a path counts as arrived (the crowd eases in towards the end,
// so it never quite reaches it).
constexpr float kArriveDistance = 0.05f;
// A transform further than this from where the step left it was moved by the game.
constexpr float kMovedSq = 1e-6f;
constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3 V(const float* p) {
  return Vector3(p[0], p[1], p[2]);
}

// In these states a request has been made but no path has come back. The request lives in the
// crowd's own queue, so RebuildCrowd has to make it again in the new crowd.
bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Detour keeps 16 flag bits for a polygon, so higher area bits are dropped; a mask of -1 becomes
// 0xffff, all areas.
unsigned short MaskBits(int areaMask) {
  return static_cast<unsigned short>(areaMask & 0xffff);
}

}  // namespace

// Detour allocates these objects with its own functions, so they must go back through the matching
// ones and not through delete.
void NavigationSystem::DetourDeleter::operator()(dtNavMesh* p) const {
  dtFreeNavMesh(p);
}
void NavigationSystem::DetourDeleter::operator()(dtNavMeshQuery* p) const {
  dtFreeNavMeshQuery(p);
}
void NavigationSystem::DetourDeleter::operator()(dtCrowd* p) const {
  dtFreeCrowd(p);
}

// Filter slot 0 starts with all 16 bits set, and FilterSlot falls back on it when the slots run
// out. straight_ takes three floats a corner, 768 for 256 corners.
NavigationSystem::NavigationSystem(World& world)
    : world_(world),
      cache_(world.options().dataDirectory.empty() ? std::filesystem::path()
                                                   : world.options().dataDirectory / "navcache"),
      scratchFilter_(std::make_unique<dtQueryFilter>()),
      filterMasks_{0xffff},
      straight_(kMaxCorners * 3),
      straightFlags_(kMaxCorners),
      straightRefs_(kMaxCorners),
      polys_(kMaxPathPolys) {
  world.SubscribePhase(FramePhase::Navigation, this);
}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Navigation) return;
  Step(world_.time().deltaTime());
}

void NavigationSystem::OnShutdown() {
  // Agents unregister as their objects are torn down; nothing may step after this.
  links_.clear();
}

// ---------------------------------------------------------------- building

bool NavigationSystem::RebuildFromScene() {
  std::vector<OffMeshLink*> links;
  const NavMeshSourceGeometry geometry =
      NavigationGeometry::Gather(world_, settings_.geometrySource, &links);
  // With no triangles left the old mesh is taken down, so agents do not go on walking over
  // geometry that is gone.
  if (geometry.empty()) {
    ClearNavMesh();
    lastBuild_ = BuildReport{};
    return false;
  }
  return Build(geometry, links);
}

// `links` must be in the order that gave the user ids in `geometry`: id 1 stands for links[0]. A
// failed build leaves the system without a mesh, not with the previous one.
bool NavigationSystem::Build(const NavMeshSourceGeometry& geometry,
                             const std::vector<OffMeshLink*>& links) {
  const auto t0 = std::chrono::steady_clock::now();
  lastBuild_ = BuildReport{};
  lastBuild_.inputHash = NavMeshBuilder::Hash(geometry, settings_);
  std::shared_ptr<const NavMeshData> data = cache_.Find(lastBuild_.inputHash, &lastBuild_.cache);
  if (!data) {
    data = NavMeshBuilder::Build(geometry, settings_, &lastBuild_.error);
    if (!data) {
      Log::EngineWarning("Navigation mesh not built: " + lastBuild_.error);
      ClearNavMesh();
      return false;
    }
    cache_.Store(data);
  }
  // Passed as a copy, because the report below still reads it.
  const bool ok = Install(data, links);
  lastBuild_.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  lastBuild_.polygons = data->polygonCount;
  lastBuild_.tiles = static_cast<int>(data->tiles.size());
  return ok;
}

bool NavigationSystem::Install(std::shared_ptr<const NavMeshData> data,
                               const std::vector<OffMeshLink*>& links) {
  std::unique_ptr<dtNavMesh, DetourDeleter> nav(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  dtVcopy(params.orig, data->origin);
  params.tileWidth = data->tileWidth;
  params.tileHeight = data->tileHeight;
  params.maxTiles = data->maxTiles;
  params.maxPolys = data->maxPolys;
  if (!nav || dtStatusFailed(nav->init(&params))) {
    Log::EngineError("Navigation mesh could not be set up");
    ClearNavMesh();
    return false;
  }
  for (const auto& tile : data->tiles) {
    // Detour writes into a tile once it is added, while `data` is shared with the cache, so each
    // tile gets its own copy. With DT_TILE_FREE_DATA the mesh owns that copy once addTile
    // succeeds; after a failure it is still ours to free.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(copy, tile.data(), tile.size());
    if (dtStatusFailed(
            nav->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      Log::EngineError("Navigation mesh tile rejected by Detour");
      ClearNavMesh();
      return false;
    }
  }

  // The old crowd is dropped inside RebuildCrowd; keep the mesh it points at until then.
  auto oldNav = std::move(navMesh_);
  navMesh_ = std::move(nav);
  // The query must be on the new mesh before RebuildCrowd runs, because RequestMove searches with
  // it for the agents' old destinations.
  if (!query_) query_.reset(dtAllocNavMeshQuery());
  query_->init(navMesh_.get(), kQueryNodes);
  data_ = std::move(data);

  links_.assign(links.size(), LinkEntry{});
  for (std::size_t i = 0; i < links.size(); ++i) links_[i].link = links[i];
  const dtNavMesh& mesh = *navMesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int c = 0; c < tile->header->offMeshConCount; ++c) {
      const dtOffMeshConnection& con = tile->offMeshCons[c];
      // Id 0 has no entry to go to, and an id above the number of links would index past the end.
      if (con.userId == 0 || con.userId > links_.size()) continue;
      const dtPoly& poly = tile->polys[con.poly];
      LinkEntry& e = links_[con.userId - 1];
      // con.poly counts within its tile; joined to the tile's base it becomes a ref that holds for
      // the whole mesh.
      e.polyRef = mesh.getPolyRefBase(tile) | con.poly;
      // These are the ends as the mesh holds them, which Detour may have moved on to the surface,
      // so they can differ from the component's. FindLink compares against these.
      e.a = V(&tile->verts[poly.verts[0] * 3]);
      e.b = V(&tile->verts[poly.verts[1] * 3]);
      e.enabledInMesh = true;
    }
  }
  // Links given without components (tests, tools) are entries without a link.
  int capacity = std::max(crowdCapacity_, kInitialCapacity);
  while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
  // Doubling from 64 gives 150 agents room for 256. Nothing is migrated, because the old paths are
  // made of refs into the old mesh.
  RebuildCrowd(capacity, false);
  oldNav.reset();
  ++version_;
  // The entries start out as enabled, so a link whose component is off now is closed here without
  // waiting for the next step.
  SyncLinks();
  return true;
}

void NavigationSystem::ClearNavMesh() {
  // The crowd goes before the mesh it points at. Agents keep their destination, so a later Install
  // can ask for it again.
  crowd_.reset();
  crowdCapacity_ = 0;
  for (const auto& r : agents_)
    if (NavMeshAgent* a = r.get()) {
      a->crowdIndex_ = -1;
      a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    }
  links_.clear();
  navMesh_.reset();
  data_.reset();
  ++version_;
}

// A Detour crowd has a fixed capacity and greatest radius, so a larger one has to be a new crowd.
// With `migrate` the state of each agent is copied over, which is valid only on the same mesh.
// Without it the agents are placed from their transforms and their destinations requested again.
void NavigationSystem::RebuildCrowd(int capacity, bool migrate) {
  if (!navMesh_) return;
  // Starts from the previous limit, so a rebuild can raise it but not lower it.
  float maxRadius = crowdMaxRadius_;
  for (const auto& r : agents_)
    if (const NavMeshAgent* a = r.get()) maxRadius = std::max(maxRadius, a->radius);

  std::unique_ptr<dtCrowd, DetourDeleter> fresh(dtAllocCrowd());
  if (!fresh || !fresh->init(capacity, maxRadius, navMesh_.get())) {
    Log::EngineError(fmt::format("Navigation crowd of {} agents could not be made", capacity));
    return;
  }
  // Avoidance qualities, lowest to highest, as sample counts grow.
  dtObstacleAvoidanceParams oa = *fresh->getObstacleAvoidanceParams(0);
  const unsigned char shapes[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int q = 0; q < 4; ++q) {
    oa.velBias = 0.5f;
    oa.adaptiveDivs = shapes[q][0];
    oa.adaptiveRings = shapes[q][1];
    oa.adaptiveDepth = shapes[q][2];
    fresh->setObstacleAvoidanceParams(q, &oa);
  }
  // A new crowd has default filters. Each known mask goes back to its old slot, because copied
  // agent parameters refer to filters by slot number.
  for (std::size_t s = 0; s < filterMasks_.size(); ++s)
    ConfigureFilter(*fresh->getEditableFilter(static_cast<int>(s)), filterMasks_[s]);

  auto old = std::move(crowd_);
  crowd_ = std::move(fresh);
  crowdCapacity_ = capacity;
  crowdMaxRadius_ = maxRadius;

  // All the old indices are cleared before the first agent is added. AddToCrowd may itself rebuild
  // with migration, which would take a leftover index for a place in the new crowd.
  if (!migrate)
    for (const auto& r : agents_)
      if (NavMeshAgent* a = r.get()) a->crowdIndex_ = -1;
  for (const auto& r : agents_) {
    NavMeshAgent* a = r.get();
    if (!a) continue;
    if (!migrate) {
      AddToCrowd(*a, a->transform().position() - Vector3(0.0f, a->baseOffset, 0.0f));
      if (a->hasDestination_) {
        // An agent that had a valid path is marked stale until the crowd has planned on the new
        // mesh. AddToCrowd has just ended any link crossing, so the request is not put off.
        a->stale_ = a->pathEverValid_;
        if (!RequestMove(*a, a->destination_)) a->hasDestination_ = false;
      }
      continue;
    }
    if (!old || a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* o = old->getAgent(a->crowdIndex_);
    const int idx = crowd_->addAgent(o->npos, &o->params);
    a->crowdIndex_ = idx;
    if (idx < 0) continue;
    dtCrowdAgent* n = crowd_->getEditableAgent(idx);
    // addAgent leaves the agent with a fresh corridor at its position. reset puts back the first
    // polygon and setCorridor the rest of the way, so the agent walks on without planning again.
    if (o->state != DT_CROWDAGENT_STATE_INVALID && o->corridor.getPathCount() > 0) {
      n->corridor.reset(o->corridor.getFirstPoly(), o->corridor.getPos());
      n->corridor.setCorridor(o->corridor.getTarget(), o->corridor.getPath(),
                              o->corridor.getPathCount());
    }
    n->state = o->state;
    n->partial = o->partial;
    dtVcopy(n->npos, o->npos);
    dtVcopy(n->vel, o->vel);
    dtVcopy(n->dvel, o->dvel);
    dtVcopy(n->nvel, o->nvel);
    n->desiredSpeed = o->desiredSpeed;
    // A path still being searched for is lost with the old crowd, so it is requested anew; a
    // settled target is just copied.
    if (Pending(*o)) {
      crowd_->requestMoveTarget(idx, o->targetRef, o->targetPos);
    } else {
      n->targetState = o->targetState;
      n->targetRef = o->targetRef;
      dtVcopy(n->targetPos, o->targetPos);
    }
  }
}

void NavigationSystem::ConfigureFilter(dtQueryFilter& filter, int areaMask) const {
  filter.setIncludeFlags(MaskBits(areaMask));
  filter.setExcludeFlags(0);
  for (int area = 0; area < DT_MAX_AREAS; ++area) filter.setAreaCost(area, 1.0f);
  // Jump areas cost double, so a link 4 long weighs as much as a walk of 8: a way round of 7 is
  // preferred to it, one of 9 is not.
  filter.setAreaCost(navareas::kJump, 2.0f);
}

int NavigationSystem::FilterSlot(int areaMask) {
  // Cut to 16 bits before the comparison, so -1 and 0xffff share a slot. Slots are not given back,
  // which keeps the numbers held by agents valid.
  const int mask = MaskBits(areaMask);
  for (std::size_t s = 0; s < filterMasks_.size(); ++s)
    if (filterMasks_[s] == mask) return static_cast<int>(s);
  if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    Log::EngineWarning(fmt::format(
        "Navigation: more than {} different agent area masks; area mask {} walks all areas",
        DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask));
    return 0;
  }
  filterMasks_.push_back(mask);
  const int slot = static_cast<int>(filterMasks_.size() - 1);
  if (crowd_) ConfigureFilter(*crowd_->getEditableFilter(slot), mask);
  return slot;
}

// The result is the one shared filter, and the next call changes it, so a caller cannot hold
// filters for two masks at the same time.
const dtQueryFilter& NavigationSystem::QueryFilter(int areaMask) const {
  ConfigureFilter(*scratchFilter_, areaMask);
  return *scratchFilter_;
}

void NavigationSystem::SyncLinks() {
  if (!navMesh_) return;
  for (LinkEntry& e : links_) {
    // No ref means that the mesh has no connection for this link, so there is nothing to switch.
    if (!e.polyRef) continue;
    const OffMeshLink* l = e.link.get();
    const bool on = l && l->IsActiveAndEnabled() && l->activated;
    if (on == e.enabledInMesh) continue;
    unsigned char area = navareas::kJump;
    navMesh_->getPolyArea(e.polyRef, &area);
    // A polygon with no flags matches no include mask, so paths avoid it. The area survives that,
    // which is how the flag can be made again: area 2 gives 4.
    navMesh_->setPolyFlags(e.polyRef, on ? static_cast<unsigned short>(1u << area) : 0);
    e.enabledInMesh = on;
  }
}

int NavigationSystem::FindLink(unsigned int polyRef, const float* start, const float* end) const {
  // All refs are tried before any positions, so a link that shares its ends with another cannot be
  // taken for it while the ref is known.
  for (std::size_t i = 0; i < links_.size(); ++i)
    if (links_[i].polyRef && links_[i].polyRef == polyRef) return static_cast<int>(i);
  // Matched by the ends the mesh gave the connection, whichever way it is crossed.
  const Vector3 s = V(start), e = V(end);
  for (std::size_t i = 0; i < links_.size(); ++i) {
    const LinkEntry& l = links_[i];
    if (!l.polyRef) continue;
    if ((glm::distance(l.a, s) < 1e-3f && glm::distance(l.b, e) < 1e-3f) ||
        (glm::distance(l.b, s) < 1e-3f && glm::distance(l.a, e) < 1e-3f))
      return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------- agents

void NavigationSystem::Register(NavMeshAgent& agent) {
  agent.system_ = this;
  // The index lets Unregister find the entry without a search, so it has to follow the agent
  // whenever agents_ is rearranged.
  agent.registryIndex_ = static_cast<int>(agents_.size());
  agent.crowdIndex_ = -1;
  agents_.push_back(Ref<NavMeshAgent>(&agent));
  // Without a crowd the agent just waits in agents_, and the next Install places it. If the crowd
  // is full, the rebuild passes over this agent because its index is still -1.
  if (crowd_)
    AddToCrowd(agent, agent.transform().position() - Vector3(0.0f, agent.baseOffset, 0.0f));
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  const int i = agent.registryIndex_;
  if (i >= 0 && i < static_cast<int>(agents_.size())) {
    // The last agent fills the gap and takes its index: with five agents, removing number 1 moves
    // number 4 there. If the agent is itself the last, nobody is renumbered.
    agents_[static_cast<std::size_t>(i)] = agents_.back();
    agents_.pop_back();
    if (i < static_cast<int>(agents_.size()))
      if (NavMeshAgent* moved = agents_[static_cast<std::size_t>(i)].get())
        moved->registryIndex_ = i;
  }
  agent.system_ = nullptr;
  agent.registryIndex_ = -1;
  agent.crowdIndex_ = -1;
  agent.linkPhase_ = NavMeshAgent::LinkPhase::None;
  agent.hasDestination_ = false;
  agent.destinationWaiting_ = false;
  agent.pathEverValid_ = false;
  agent.stale_ = false;
  agent.arrived_ = false;
  agent.wrotePosition_ = false;
  ++version_;
}

void NavigationSystem::FillParams(const NavMeshAgent& a, dtCrowdAgentParams& p) {
  std::memset(&p, 0, sizeof p);
  // The crowd was set up for crowdMaxRadius_, so a larger radius is held to that until Step has
  // rebuilt it.
  const float r = std::clamp(a.radius, 0.01f, crowdMaxRadius_);
  p.radius = r;
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  float speed = std::max(a.speed, 0.0f);
  // Speed 0 holds the agent in place but keeps its target and path, so it can go on as soon as the
  // reason is gone.
  if (a.isStopped_ || a.arrived_ || a.linkPhase_ != NavMeshAgent::LinkPhase::None) speed = 0.0f;
  // brakeSpeed_ is worked out after each crowd step and is infinite when there is nothing to brake
  // for, which leaves the speed as it is.
  if (a.autoBraking) speed = std::min(speed, a.brakeSpeed_);
  p.maxSpeed = speed;
  p.collisionQueryRange = r * 12.0f;
  p.pathOptimizationRange = r * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Less one, so that enum value 1 picks set 0 of the four filled in by RebuildCrowd.
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(static_cast<int>(a.obstacleAvoidanceType) - 1);
    p.separationWeight = 2.0f;
  }
  p.queryFilterType = static_cast<unsigned char>(FilterSlot(a.areaMask));
}

void NavigationSystem::AddToCrowd(NavMeshAgent& agent, const Vector3& position) {
  if (!crowd_) return;
  dtCrowdAgentParams p;
  FillParams(agent, p);
  int idx = crowd_->addAgent(&position.x, &p);
  // A negative index means the crowd is full. Twice the capacity makes room, the others are
  // migrated, and the agent is tried once more.
  if (idx < 0) {
    RebuildCrowd(crowdCapacity_ * 2, true);
    idx = crowd_->addAgent(&position.x, &p);
  }
  agent.crowdIndex_ = idx;
  agent.wrotePosition_ = false;
  agent.linkPhase_ = NavMeshAgent::LinkPhase::None;
  ++version_;
  // An agent with no polygon near still gets an index, but in the invalid state, in which it does
  // not move. The flag keeps the warning to one for each agent.
  if (idx >= 0 && crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID &&
      !agent.warnedOffMesh_) {
    agent.warnedOffMesh_ = true;
    Log::Warning(fmt::format("NavMeshAgent on '{}' is not close enough to the navigation mesh",
                             agent.sceneObject().name()));
  }
}

dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
  return crowd_->getEditableAgent(agent.crowdIndex_);
}

// False means that the request was not taken and the agent's earlier destination, if it has one,
// still stands.
bool NavigationSystem::RequestMove(NavMeshAgent& a, const Vector3& destination) {
  dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) {
    if (!a.warnedOffMesh_) {
      a.warnedOffMesh_ = true;
      Log::Warning(fmt::format(
          "NavMeshAgent on '{}': SetDestination needs an agent placed on a navigation mesh",
          a.sceneObject().name()));
    }
    return false;
  }
  if (a.linkPhase_ != NavMeshAgent::LinkPhase::None) {
    // The crowd must not plan while the agent is held on a link; taken up when it completes.
    a.destination_ = destination;
    a.hasDestination_ = true;
    a.destinationWaiting_ = true;
    return true;
  }
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&destination.x, kDestinationExtents, &QueryFilter(a.areaMask), &ref,
                          nearest);
  if (!ref) return false;
  // The crowd gets the nearest point on the mesh, while destination_ keeps the point asked for, so
  // a rebuilt mesh is searched from the original wish.
  crowd_->requestMoveTarget(a.crowdIndex_, ref, nearest);
  a.destination_ = destination;
  a.hasDestination_ = true;
  a.destinationWaiting_ = false;
  // Left over from the last destination, arrived_ would make FillParams give speed 0 in the next
  // step.
  a.arrived_ = false;
  a.brakeSpeed_ = kInf;
  ++version_;
  return true;
}

// Moves the agent within its crowd slot, so crowdIndex_ stays valid. When no polygon is in reach
// it returns false before anything has changed.
bool NavigationSystem::PlaceAgent(NavMeshAgent& a, const Vector3& position, bool keepDestination) {
  dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&position.x, crowd_->getQueryHalfExtents(), &QueryFilter(a.areaMask),
                          &ref, nearest);
  if (!ref) return false;
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0.0f;
  ag->targetReplanTime = 0.0f;
  ag->targetReplan = false;
  ag->nneis = 0;
  ag->ncorners = 0;
  ag->desiredSpeed = 0.0f;
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  dtVcopy(ag->npos, nearest);
  // This also brings in an agent that was off the mesh, as its state was invalid until now.
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  // The old target belonged to the path from the old place; a destination worth keeping is
  // requested again below.
  crowd_->resetMoveTarget(a.crowdIndex_);
  a.linkPhase_ = NavMeshAgent::LinkPhase::None;
  a.arrived_ = false;
  a.brakeSpeed_ = kInf;
  if (a.updatePosition) {
    const Vector3 p = V(nearest) + Vector3(0.0f, a.baseOffset, 0.0f);
    a.transform().SetPosition(p);
    // Remembered so that the next step does not take this write for a move made by the game.
    a.lastWritten_ = p;
    a.wrotePosition_ = true;
  }
  ++version_;
  if (keepDestination && a.hasDestination_) {
    // Works only because linkPhase_ was cleared above; on a link RequestMove would merely store
    // the destination for later.
    RequestMove(a, a.destination_);
  } else {
    a.hasDestination_ = false;
    a.destinationWaiting_ = false;
    a.pathEverValid_ = false;
  }
  return true;
}

void NavigationSystem::CompleteLink(NavMeshAgent& a) {
  dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag || a.linkPhase_ == NavMeshAgent::LinkPhase::None) return;
  // The crowd moved the path past the link when the crossing began, so only the position has to
  // catch up.
  dtVcopy(ag->npos, &a.linkEnd_.x);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->ncorners = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  a.linkPhase_ = NavMeshAgent::LinkPhase::None;
  a.linkIndex_ = -1;
  if (a.updatePosition) {
    const Vector3 p = a.linkEnd_ + Vector3(0.0f, a.baseOffset, 0.0f);
    a.transform().SetPosition(p);
    a.lastWritten_ = p;
    a.wrotePosition_ = true;
  }
  ++version_;
  // A destination given during the crossing is taken up now. The phase is already None, so the
  // request goes to the crowd and is not put off again.
  if (a.destinationWaiting_) {
    a.destinationWaiting_ = false;
    RequestMove(a, a.destination_);
  }
}

// ---------------------------------------------------------------- the step

void NavigationSystem::Step(float dt) {
  // With no time passed, as in a pause, nothing moves and links are not synchronised.
  if (!crowd_ || dt <= 0.0f) return;
  SyncLinks();
  ++version_;

  dtCrowdAgentParams params;
  for (const auto& r : agents_) {
    NavMeshAgent* a = r.get();
    if (!a || a->crowdIndex_ < 0) continue;
    if (a->radius > crowdMaxRadius_) RebuildCrowd(crowdCapacity_, true);
    // Fetched after the possible rebuild, which frees the old crowd and may change the index.
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    if (!a->updatePosition) {
      // Forgets the last write, so that turning updatePosition on again does not make an old
      // position look like a move by the game.
      a->wrotePosition_ = false;
    } else if (a->wrotePosition_ && a->linkPhase_ == NavMeshAgent::LinkPhase::None) {
      // The game moved the object (a spawn, a re-parent): the agent follows it there.
      const Vector3 now = a->transform().position();
      const Vector3 d = now - a->lastWritten_;
      if (glm::dot(d, d) > kMovedSq) PlaceAgent(*a, now - Vector3(0.0f, a->baseOffset, 0.0f), true);
    }
    // Comes after PlaceAgent, which clears arrived_ and brakeSpeed_, both of which go into the
    // speed.
    FillParams(*a, params);
    ag->params = params;
  }

  crowd_->update(dt, nullptr);

  // Animations are numbered like the agents, so crowdIndex_ serves for both arrays.
  dtCrowdAgentAnimation* anims = (*crowd_).*CrowdAnimsMember(CrowdAnimsKey{});
  for (const auto& r : agents_) {
    NavMeshAgent* a = r.get();
    if (!a || a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    dtCrowdAgentAnimation& anim = anims[a->crowdIndex_];
    if (anim.active) {
      // The crowd has just moved the path over a link; the agent goes on to the link's start
      // from where it stood, and waits there.
      anim.active = false;
      // The crowd's own state stays at off-mesh, so it does not steer the agent until CompleteLink
      // sets it to walking.
      a->linkPhase_ = NavMeshAgent::LinkPhase::Approach;
      a->linkStart_ = V(anim.startPos);
      a->linkEnd_ = V(anim.endPos);
      a->linkIndex_ = FindLink(anim.polyRef, anim.startPos, anim.endPos);
      dtVcopy(ag->npos, anim.initPos);
      dtVset(ag->vel, 0, 0, 0);
      dtVset(ag->nvel, 0, 0, 0);
      dtVset(ag->dvel, 0, 0, 0);
    }
    AfterCrowdStep(*a, *ag, dt);
  }
}

float NavigationSystem::ExactRemaining(const dtCrowdAgent& ag) const {
  int n = 0;
  // Pulls the whole corridor straight, not just the few corners the crowd keeps. It overwrites the
  // shared buffers and measures at most kMaxCorners corners.
  query_->findStraightPath(ag.corridor.getPos(), ag.corridor.getTarget(), ag.corridor.getPath(),
                           ag.corridor.getPathCount(), straight_.data(), straightFlags_.data(),
                           straightRefs_.data(), &n, kMaxCorners, 0);
  float d = 0.0f;
  for (int i = 1; i < n; ++i) d += dtVdist(&straight_[(i - 1) * 3], &straight_[i * 3]);
  return d;
}

void NavigationSystem::AfterCrowdStep(NavMeshAgent& a, dtCrowdAgent& ag, float dt) {
  using LinkPhase = NavMeshAgent::LinkPhase;
  if (a.linkPhase_ == LinkPhase::Approach) {
    // The crowd does not drive an agent on a link, so the way to its start is walked here in a
    // straight line. At speed 3 and dt 0.02 a step is 0.06; from 0.05 away the agent lands on the
    // start and begins to wait.
    const float step = a.isStopped_ ? 0.0f : std::max(a.speed, 0.0f) * dt;
    const Vector3 p = V(ag.npos);
    const Vector3 d = a.linkStart_ - p;
    const float dist = glm::length(d);
    Vector3 v(0.0f);
    Vector3 next = a.linkStart_;
    // The second test keeps the division away from a distance of zero. A stopped agent has step 0
    // and so stays where it is unless it has already reached the start.
    if (dist > step && dist > 1e-4f) {
      next = p + d * (step / dist);
      v = d * (std::max(a.speed, 0.0f) / dist);
    } else {
      a.linkPhase_ = LinkPhase::Waiting;
    }
    dtVcopy(ag.npos, &next.x);
    dtVcopy(ag.vel, &v.x);
    WriteTransform(a, ag, dt);
    return;
  }
  if (a.linkPhase_ == LinkPhase::Waiting) return;  // the owner moves the object across

  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
    a.pathEverValid_ = true;
    // While a replan is due the path may still cross changed ground, so the mark stays until that
    // is done.
    if (!ag.targetReplan) a.stale_ = false;
  }
  // Worked out afresh in each step, so an agent pushed away from its goal sets off again.
  a.arrived_ = false;
  a.brakeSpeed_ = kInf;
  if (a.hasDestination_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag.state == DT_CROWDAGENT_STATE_WALKING && ag.ncorners > 0) {
    const int last = ag.ncorners - 1;
    float left = dtVdist(ag.npos, ag.cornerVerts);
    for (int i = 1; i < ag.ncorners; ++i)
      left += dtVdist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    // The crowd looks only a few corners ahead, so `left` is the whole remaining way only if the
    // last corner is the end of the path.
    bool end = (ag.cornerFlags[last] & DT_STRAIGHTPATH_END) != 0;
    const bool beforeLink = (ag.cornerFlags[last] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    const float accel = std::max(a.acceleration, 0.01f);
    // The distance needed to stop from full speed, v²/2a: speed 4 and acceleration 8 need 1 unit.
    // With a stopping distance of 0.5 the exact measure is taken below 1.5.
    const float brakeDistance = a.speed * a.speed / (2.0f * accel);
    if (!end && !beforeLink && left < a.stoppingDistance + brakeDistance) {
      // More corners than the crowd looks ahead, all close: measure the whole way.
      left = ExactRemaining(ag);
      end = true;
    }
    if (end) {
      a.arrived_ = left <= std::max(a.stoppingDistance, kArriveDistance);
      // The same formula turned round, for the highest speed that can still be braked in time:
      // with acceleration 8 and 0.25 left before the stopping distance it is 2. FillParams applies
      // it in the next step if autoBraking is on.
      a.brakeSpeed_ = std::sqrt(2.0f * accel * std::max(0.0f, left - a.stoppingDistance));
    }
  }
  WriteTransform(a, ag, dt);
}

void NavigationSystem::WriteTransform(NavMeshAgent& a, const dtCrowdAgent& ag, float dt) {
  Transform& t = a.transform();
  if (a.updatePosition) {
    const Vector3 p = V(ag.npos) + Vector3(0.0f, a.baseOffset, 0.0f);
    t.SetPosition(p);
    a.lastWritten_ = p;
    a.wrotePosition_ = true;
  }
  if (!a.updateRotation || a.angularSpeed <= 0.0f) return;
  const float vx = ag.vel[0], vz = ag.vel[2];
  // Below a ground speed of 0.01 the direction means little, so the object keeps its heading.
  if (vx * vx + vz * vz < 1e-4f) return;
  const Quaternion rot = t.rotation();
  const Vector3 f = rot * axes::kForward;
  // An object facing straight up or down has no heading to turn from.
  if (f.x * f.x + f.z * f.z < 1e-6f) return;
  const float current = glm::degrees(std::atan2(f.x, f.z));
  const float wanted = glm::degrees(std::atan2(vx, vz));
  // Brings the turn to the shorter way round: from 170 to -170 degrees the difference is -340,
  // which becomes 20.
  float delta = std::remainder(wanted - current, 360.0f);
  const float maxTurn = a.angularSpeed * dt;
  // At 120 degrees a second and dt 0.02 the object turns by 2.4 degrees at most.
  delta = std::clamp(delta, -maxTurn, maxTurn);
  if (std::abs(delta) < 1e-4f) return;
  // Multiplied from the left, the turn is about the world's up axis, so any tilt of the object is
  // kept.
  t.SetRotation(glm::angleAxis(glm::radians(delta), axes::kUp) * rot);
}

void NavigationSystem::FillAgentPath(const NavMeshAgent& a, NavMeshPath& path) const {
  path.corners.clear();
  path.status = a.pathStatus();
  const dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag || !a.hasDestination_) return;
  const bool onLink = a.linkPhase_ != NavMeshAgent::LinkPhase::None;
  if (onLink) {
    // On a link the corridor already begins beyond it, so the agent's own position, and the link's
    // start if still ahead, are put in front of the corners.
    path.corners.push_back(V(ag->npos));
    if (a.linkPhase_ == NavMeshAgent::LinkPhase::Approach) path.corners.push_back(a.linkStart_);
  } else if (ag->state != DT_CROWDAGENT_STATE_WALKING ||
             !(ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
               (Pending(*ag) && a.pathEverValid_))) {
    // A request still pending does not end up here if the agent has had a valid path: its old
    // corridor stands until the new one arrives and is shown meanwhile.
    return;
  }
  int n = 0;
  query_->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(), ag->corridor.getPath(),
                           ag->corridor.getPathCount(), straight_.data(), straightFlags_.data(),
                           straightRefs_.data(), &n, kMaxCorners, 0);
  for (int i = 0; i < n; ++i) path.corners.push_back(V(&straight_[i * 3]));
}

// ---------------------------------------------------------------- queries

bool NavigationSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                      int areaMask) const {
  // Reset first, so a failed search leaves infinite values and not those of an earlier call.
  hit = NavMeshHit{};
  if (!navMesh_ || maxDistance <= 0.0f) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&source.x, ext, &QueryFilter(areaMask), &ref, nearest);
  if (!ref) return false;
  const float d = glm::distance(source, V(nearest));
  // The search covers a box, whose corners lie farther off than its sides: for maxDistance 2 up to
  // about 3.46. This cuts it down to a sphere.
  if (d > maxDistance) return false;
  unsigned char area = 0;
  navMesh_->getPolyArea(ref, &area);
  hit.position = V(nearest);
  hit.distance = d;
  // The same bit that an area mask uses: area 2 gives 4.
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

bool NavigationSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                     NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  if (!navMesh_) return false;
  const dtQueryFilter& filter = QueryFilter(areaMask);
  dtPolyRef from = 0, to = 0;
  float s[3], e[3];
  query_->findNearestPoly(&source.x, kDestinationExtents, &filter, &from, s);
  query_->findNearestPoly(&target.x, kDestinationExtents, &filter, &to, e);
  if (!from || !to) return false;
  int count = 0;
  const dtStatus status =
      query_->findPath(from, to, s, e, &filter, polys_.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // When the target cannot be reached, findPath ends at the polygon it found nearest to it, so a
  // last polygon other than `to` marks a partial path.
  const bool partial = polys_[static_cast<std::size_t>(count - 1)] != to;
  if (partial)
    query_->closestPointOnPoly(polys_[static_cast<std::size_t>(count - 1)], e, e, nullptr);
  int n = 0;
  // For a partial path `e` now lies on the last polygon, so the corners end where the polygons do
  // and not at the unreachable target.
  query_->findStraightPath(s, e, polys_.data(), count, straight_.data(), straightFlags_.data(),
                           straightRefs_.data(), &n, kMaxCorners, 0);
  for (int i = 0; i < n; ++i) path.corners.push_back(V(&straight_[i * 3]));
  path.status = partial || dtStatusDetail(status, DT_PARTIAL_RESULT)
                    ? NavMeshPathStatus::PathPartial
                    : NavMeshPathStatus::PathComplete;
  // A partial path is a success too, so the caller has to read the status to tell it from a
  // complete one.
  return true;
}

}  // namespace ghast
