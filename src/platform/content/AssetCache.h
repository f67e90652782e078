#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/reflection/ContentError.h"

namespace ghast {

class DataAsset;
class World;

// The world's loaded data assets and asset files, by path inside content/: each file is read
// once and shared by every field that names it. Loaded on first need during scene reading;
// released with the world.
class AssetCache final : public WorldSystem {
 public:
  explicit AssetCache(World& world);
  ~AssetCache() override;
  static AssetCache& Of(World& world) { return world.GetOrAddSystem<AssetCache>(); }

  const std::filesystem::path& contentRoot() const { return root_; }

  // A data asset file ({"type": "Name", "fields": {...}}); null with `problem` set when the path
  // is refused or the file is bad (its own faults are logged as engine errors, once).
  DataAsset* LoadDataAsset(std::string_view path, std::string& problem);
  template <class T>
  T* LoadData(std::string_view path) {
    std::string problem;
    return dynamic_cast<T*>(LoadDataAsset(path, problem));
  }

  // An asset file through the loader registered for `type` (AssetLoaders.h). With no loader the
  // path is still checked and the answer is null with no problem.
  std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path,
                                  std::string& problem);
  template <class T>
  std::shared_ptr<T> Load(std::string_view path, std::string& problem) {
    return std::static_pointer_cast<T>(LoadAsset(typeid(T), path, problem));
  }

  // Reads a data asset file into a new asset without caching it (the content checker).
  static std::unique_ptr<DataAsset> ReadDataAssetFile(World& world,
                                                      const std::filesystem::path& file,
                                                      const std::string& name,
                                                      std::vector<ContentError>& errors);

 private:
  World& world_;
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> dataAssets_;
  std::map<std::string, std::string, std::less<>> failedDataAssets_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

}  // namespace ghast
