#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSourceGeometry.h"

namespace ghast {

// Poly flags of the baked mesh: one bit per area, so an agent's area mask is its filter.
namespace navareas {
inline constexpr int kWalkable = 0;
inline constexpr int kNotWalkable = 1;
inline constexpr int kJump = 2;
}  // namespace navareas

// Builds Detour tiles from world-space triangles with Recast: rasterise, filter ledges and low
// spans, erode by the agent radius, watershed regions, contours, polygons, detail heights.
// Pure: the same geometry and settings always give the same bytes.
class NavMeshBuilder {
 public:
  // Null, with the reason in `error`, when nothing walkable came out or Recast failed.
  static std::shared_ptr<const NavMeshData> Build(const NavMeshSourceGeometry& geometry,
                                                  const NavMeshBuildSettings& settings,
                                                  std::string* error = nullptr);
  // The cache key: every input that changes the bytes of the build.
  static std::uint64_t Hash(const NavMeshSourceGeometry& geometry,
                            const NavMeshBuildSettings& settings);
};

}  // namespace ghast
