#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSourceGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace ghast {

class NavMeshAgent;
class OffMeshLink;
class World;

// The world's navigation: the baked mesh (Detour), its queries and the crowd that moves every
// enabled NavMeshAgent. Runs in the frame's navigation phase: the crowd steps with the frame's
// scaled delta time (nothing moves at time scale 0) and writes the agents' transforms.
//
// Agents join the crowd when they are enabled and leave it when disabled, deactivated or
// destroyed; an agent enabled before any mesh exists joins when one is installed. The crowd
// grows by doubling, so a step itself allocates nothing.
class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  void RunPhase(FramePhase phase) override;
  void OnShutdown() override;

  // Changes take effect from the next build.
  NavMeshBuildSettings& buildSettings() { return settings_; }

  // The scene loader calls this once a scene's objects exist (after their OnCreate): builds the
  // mesh from the navigation-static geometry and the active OffMeshLinks of every loaded scene,
  // or takes it from the cache when the same input was built before. A level without geometry
  // clears the mesh. Returns whether a mesh is in place.
  bool RebuildFromScene();
  // Builds from geometry given directly. `links[i]` is the component behind user id i + 1.
  bool Build(const NavMeshSourceGeometry& geometry, const std::vector<OffMeshLink*>& links = {});
  void ClearNavMesh();
  bool hasNavMesh() const { return navMesh_ != nullptr; }

  struct BuildReport {
    NavMeshCache::Source cache = NavMeshCache::Source::None;
    double milliseconds = 0.0;
    int polygons = 0;
    int tiles = 0;
    std::uint64_t inputHash = 0;
    std::string error;
  };
  const BuildReport& lastBuild() const { return lastBuild_; }

  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                      int areaMask) const;
  bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                     NavMeshPath& path) const;

  int agentCount() const { return static_cast<int>(agents_.size()); }
  int crowdCapacity() const { return crowdCapacity_; }
  // The crowd and mesh, for tools and the benchmark that compares against a bare crowd.
  dtCrowd* crowd() const { return crowd_.get(); }
  dtNavMesh* navMesh() const { return navMesh_.get(); }

  // How far from the mesh a destination or an agent's position may be and still be taken.
  static constexpr float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};

 private:
  friend class NavMeshAgent;

  struct DetourDeleter {
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtCrowd* p) const;
  };
  struct LinkEntry {
    Ref<OffMeshLink> link;
    unsigned int polyRef = 0;
    Vector3 a{0.0f}, b{0.0f};  // the connection's ends as the mesh placed them
    bool enabledInMesh = true;
  };

  bool Install(std::shared_ptr<const NavMeshData> data, const std::vector<OffMeshLink*>& links);
  // Makes the crowd anew for `capacity` agents. With `migrate` the agents keep their paths and
  // state (same mesh, more room); otherwise they are placed afresh at their transforms.
  void RebuildCrowd(int capacity, bool migrate);
  void AddToCrowd(NavMeshAgent& agent, const Vector3& position);
  void ConfigureFilter(dtQueryFilter& filter, int areaMask) const;
  int FilterSlot(int areaMask);
  void SyncLinks();
  void Step(float dt);
  void AfterCrowdStep(NavMeshAgent& agent, dtCrowdAgent& ag, float dt);
  void WriteTransform(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt);
  int FindLink(unsigned int polyRef, const float* start, const float* end) const;
  void FillParams(const NavMeshAgent& agent, dtCrowdAgentParams& params);
  void CompleteLink(NavMeshAgent& agent);

  // ---- for agents ----
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  bool RequestMove(NavMeshAgent& agent, const Vector3& destination);
  bool PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool keepDestination);
  void FillAgentPath(const NavMeshAgent& agent, NavMeshPath& path) const;
  float ExactRemaining(const dtCrowdAgent& ag) const;
  const dtQueryFilter& QueryFilter(int areaMask) const;

  World& world_;
  NavMeshBuildSettings settings_;
  NavMeshCache cache_;
  BuildReport lastBuild_;
  std::shared_ptr<const NavMeshData> data_;
  std::unique_ptr<dtNavMesh, DetourDeleter> navMesh_;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
  std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
  std::unique_ptr<dtQueryFilter> scratchFilter_;
  int crowdCapacity_ = 0;
  float crowdMaxRadius_ = 2.0f;
  std::vector<int> filterMasks_;  // area mask of each crowd filter slot
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<LinkEntry> links_;
  // Bumped by every step and every change of an agent's path, so agents know when their
  // cached corners are out of date.
  std::uint64_t version_ = 1;
  // Scratch for straight paths (queries and corners), sized once.
  mutable std::vector<float> straight_;
  mutable std::vector<unsigned char> straightFlags_;
  mutable std::vector<unsigned int> straightRefs_;
  mutable std::vector<unsigned int> polys_;
};

}  // namespace ghast
