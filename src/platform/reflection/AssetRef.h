#pragma once

#include <memory>
#include <string>

namespace ghast {

// A field naming an asset file by its path inside content/ ("sounds/shot.wav",
// "templates/Zombie.json"). When the scene is read the path is checked (it must stay inside
// content/ and exist) and, when a loader is registered for T (AssetLoaders.h), the asset is
// loaded through the world's cache, so every field naming one file shares one T.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path, std::shared_ptr<T> asset = nullptr)
      : path_(std::move(path)), asset_(std::move(asset)) {}

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }

  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_; }

 private:
  std::string path_;
  std::shared_ptr<T> asset_;
};

}  // namespace ghast
