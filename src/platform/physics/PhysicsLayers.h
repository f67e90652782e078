#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/WorldSystem.h"

namespace ghast {

class World;

// The project's 32 physics layers by name, the matrix of which layer pairs meet, and the tags
// the game compares. Read once per world from content/layers.json and content/tags.json (the
// content folder of ContentDirectory::Root); a missing file gives the
// built-in table with a warning, a bad one an engine error naming the file, then the built-ins.
class PhysicsLayers final : public WorldSystem {
 public:
  static constexpr int kLayerCount = 32;

  // The built-in table, for tests and for code running without a world.
  PhysicsLayers();
  // Loads the world's content files; made on first need with world.GetOrAddSystem.
  explicit PhysicsLayers(World& world);

  // The table of the current world, or the built-in one when there is no world.
  static const PhysicsLayers& Current();
  static PhysicsLayers& Of(World& world);

  // Replaces layer names and matrix from a layers document; on failure nothing changes and
  // `error` says where the document is wrong (a JSON path and what is expected there).
  bool LoadLayers(const nlohmann::json& document, std::string* error);
  bool LoadTags(const nlohmann::json& document, std::string* error);
  // Reads both files from a content folder with the rules above.
  void LoadFromDirectory(const std::filesystem::path& contentDirectory);

  const std::string& LayerToName(int layer) const;
  // -1 for an unknown or empty name.
  int NameToLayer(std::string_view name) const;

  // Bit b of CollisionMask(a) is set when layers a and b meet (the matrix is symmetric).
  std::uint32_t CollisionMask(int layer) const;
  bool GetIgnoreLayerCollision(int a, int b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);

  // Grows with every change of the matrix, so the physics world knows to pair again.
  std::uint32_t version() const { return version_; }

  const std::vector<std::string>& tags() const { return tags_; }
  bool IsKnownTag(std::string_view tag) const;

 private:
  void SetDefaults();

  std::array<std::string, kLayerCount> names_;
  std::array<std::uint32_t, kLayerCount> matrix_{};
  std::vector<std::string> tags_;
  std::uint32_t version_ = 0;
};

}  // namespace ghast
