#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ghast {

// A baked navigation mesh: Detour tile blobs and the grid they sit on, plus the hash of the
// input that made them. Immutable once built, so the cache and a live mesh can share it.
struct NavMeshData {
  std::uint64_t inputHash = 0;
  float origin[3] = {0.0f, 0.0f, 0.0f};
  float tileWidth = 0.0f;
  float tileHeight = 0.0f;
  int maxTiles = 0;
  int maxPolys = 0;
  int polygonCount = 0;
  std::vector<std::vector<unsigned char>> tiles;

  // The cache file format: a header, the tiles, and a checksum of all that precedes it.
  std::vector<unsigned char> Serialize() const;
  // Null, with the reason in `error`, for a file that is truncated, damaged or not ours.
  static std::shared_ptr<const NavMeshData> Deserialize(const std::vector<unsigned char>& bytes,
                                                        std::string* error);
};

}  // namespace ghast
