#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshData.h"

namespace ghast {

// Finished builds by input hash: the last few in memory (a level reloaded in the same run) and,
// when the world has a data folder, one file each under <data>/navcache/<hash>.bin (the next
// launch). A damaged file is reported, ignored and overwritten by the fresh build.
class NavMeshCache {
 public:
  enum class Source { None, Memory, Disk };

  explicit NavMeshCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  std::shared_ptr<const NavMeshData> Find(std::uint64_t hash, Source* source = nullptr);
  void Store(const std::shared_ptr<const NavMeshData>& data);
  // Empty when the cache keeps nothing on disk.
  std::filesystem::path FileFor(std::uint64_t hash) const;

  static constexpr std::size_t kMemoryEntries = 4;

 private:
  std::filesystem::path folder_;
  std::vector<std::shared_ptr<const NavMeshData>> recent_;  // newest last
};

}  // namespace ghast
