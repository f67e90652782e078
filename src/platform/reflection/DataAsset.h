#pragma once

#include <string>

#include "platform/core/Object.h"

namespace ghast {

// Base of the game's data assets: JSON files under content/ with a registered type and fields
// ({"type": "ScriptableFloat", "fields": {"value": 3}}). Loaded once per world by the asset
// cache and shared by every field that names the same path; `Ref<T>` handles point at them.
class DataAsset : public Object {
 public:
  // The path inside content/ it was loaded from ("" for assets made in code).
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // Called once after its fields were read (and before any field that names it sees it).
  virtual void OnLoaded() {}

 private:
  std::string path_;
};

}  // namespace ghast
