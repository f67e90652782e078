/*
 * Looks up a finished mesh by its input hash, first among the builds held in memory and then in a
 * file named after the hash. A mesh read from disk joins the memory list, so the next lookup finds
 * it there. Store puts a build in both places.
 */
#include "platform/navigation/NavMeshCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace ghast {

std::filesystem::path NavMeshCache::FileFor(std::uint64_t hash) const {
  if (folder_.empty()) return {};
  // Padded to 16 hex digits, so names have one length: hash 255 gives 00000000000000ff.bin.
  return folder_ / fmt::format("{:016x}.bin", hash);
}

std::shared_ptr<const NavMeshData> NavMeshCache::Find(std::uint64_t hash, Source* source) {
  if (source) *source = Source::None;
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it)
    if ((*it)->inputHash == hash) {
      if (source) *source = Source::Memory;
      return *it;
    }
  const auto file = FileFor(hash);
  std::error_code ec;
  // With `ec` passed, a file system error counts as a missing file instead of throwing.
  if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;

  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  std::string why;
  auto data = in.bad() ? nullptr : NavMeshData::Deserialize(bytes, &why);
  // A copied or renamed file passes its own checksum, so the hash inside must match as well.
  if (data && data->inputHash != hash) {
    data = nullptr;
    why = "made from other geometry";
  }
  if (!data) {
    Log::EngineWarning(fmt::format("Navigation cache '{}' is damaged ({}); building it again",
                                   file.string(), why.empty() ? "unreadable" : why));
    return nullptr;
  }
  if (source) *source = Source::Disk;
  recent_.push_back(data);
  // Entries leave in order of insertion, since a hit does not move one to the back: the fifth
  // build pushes out the first.
  if (recent_.size() > kMemoryEntries) recent_.erase(recent_.begin());
  return data;
}

void NavMeshCache::Store(const std::shared_ptr<const NavMeshData>& data) {
  if (!data) return;
  // Drops an entry of the same hash first, or one build could fill several places.
  recent_.erase(std::remove_if(recent_.begin(), recent_.end(),
                               [&](const auto& d) { return d->inputHash == data->inputHash; }),
                recent_.end());
  recent_.push_back(data);
  if (recent_.size() > kMemoryEntries) recent_.erase(recent_.begin());

  const auto file = FileFor(data->inputHash);
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Written aside and renamed, so a crash mid-write never leaves a half file under the name.
  const auto temp = std::filesystem::path(file).concat(".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const auto bytes = data->Serialize();
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      Log::EngineWarning(fmt::format("Could not write navigation cache '{}'", temp.string()));
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec)
    Log::EngineWarning(
        fmt::format("Could not write navigation cache '{}': {}", file.string(), ec.message()));
}

}  // namespace ghast
