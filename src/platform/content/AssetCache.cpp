/*
 * Turns content paths into shared objects, reading a file only when its normalized path is not
 * cached yet. Data assets are built from JSON through the type registry and owned here, while
 * other files go to the loader registered for the requested type and are held by shared pointer. A
 * data asset enters the cache before its fields are read and is taken out again if any fault turns
 * up. Failed data assets are remembered with their message; failed loads of other files are not,
 * so those are tried again on the next request.
 */
#include "platform/content/AssetCache.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/content/ContentDirectory.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetLoaders.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/ReadContext.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace fs = std::filesystem;

namespace {

// Different spellings of one path must share a cache entry: "./data//b.json" becomes
// "data/b.json". This works on the text alone, without touching the disk, and letter case is kept.
std::string Key(std::string_view path) {
  return fs::path(std::string(path)).lexically_normal().generic_string();
}

std::string LowerExtension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative char values,
  // which bytes outside ASCII can be.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Makes the asset of a data asset file and reads its fields; `adopt` takes the asset before its
// fields are read, so that a data asset naming itself (or a cycle of them) resolves.
DataAsset* ReadDataAssetInto(World& world, const fs::path& file, const std::string& name,
                             std::vector<ContentError>& errors,
                             const std::function<DataAsset*(std::unique_ptr<DataAsset>)>& adopt) {
  auto json = JsonFile::Read(file, name, errors);
  if (!json) return nullptr;
  ReadContext context(&world, name);
  if (!json->is_object()) {
    context.Error(
        std::string("a data asset is an object {\"type\": ..., \"fields\": ...}, found ") +
        DescribeJsonKind(*json));
  } else if (!json->contains("type") || !(*json)["type"].is_string()) {
    context.Error("a data asset needs its \"type\"");
  } else {
    // An unknown member is reported but does not stop the read, so one pass can list several
    // faults of the same file.
    for (const auto& [key, unused] : json->items())
      if (key != "type" && key != "fields") {
        auto scope = context.At(key);
        context.Error("unknown member '" + key + "' of a data asset");
      }
    const std::string typeName = (*json)["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || info->kind != TypeKind::DataAsset || !info->createAsset) {
      auto scope = context.At("type");
      context.Error("unknown data asset type '" + typeName + "'");
    } else {
      std::unique_ptr<DataAsset> made = info->createAsset();
      made->SetPath(name);
      // From here the asset belongs to whoever `adopt` stored it with; the raw pointer is valid
      // only as long as that owner keeps it.
      DataAsset* asset = adopt(std::move(made));
      if (json->contains("fields")) {
        auto scope = context.At("fields");
        ReadObjectFields(*info, *asset, (*json)["fields"], context);
      }
      // A non-null result can still come with faults in its fields, so callers have to look at
      // `errors` and not just at the pointer.
      errors.insert(errors.end(), context.errors().begin(), context.errors().end());
      return asset;
    }
  }
  errors.insert(errors.end(), context.errors().begin(), context.errors().end());
  return nullptr;
}

}  // namespace

AssetCache::AssetCache(World& world) : world_(world), root_(ContentDirectory::Root(world)) {}
AssetCache::~AssetCache() = default;

DataAsset* AssetCache::LoadDataAsset(std::string_view path, std::string& problem) {
  problem.clear();
  const std::string key = Key(path);
  if (auto it = dataAssets_.find(key); it != dataAssets_.end()) return it->second.get();
  // A known bad file gives its stored message again without being read or logged a second time.
  // Paths refused by Resolve below are not stored, so a file that appears later can still be
  // found.
  if (auto it = failedDataAssets_.find(key); it != failedDataAssets_.end()) {
    problem = it->second;
    return nullptr;
  }
  const fs::path file = ContentDirectory::Resolve(root_, path, problem);
  if (file.empty()) return nullptr;
  std::vector<ContentError> errors;
  DataAsset* asset =
      ReadDataAssetInto(world_, file, key, errors, [&](std::unique_ptr<DataAsset> a) {
        DataAsset* raw = a.get();
        dataAssets_[key] = std::move(a);
        return raw;
      });
  // One fault anywhere rejects the whole asset, and the entry made by the callback above must go,
  // or the next lookup would return a half-read asset. `problem` quotes the first fault only; the
  // log gets them all.
  if (!errors.empty()) {
    for (const ContentError& e : errors) Log::EngineError(e.ToString());
    dataAssets_.erase(key);
    problem = "data asset '" + key + "' is invalid: " + errors.front().problem;
    failedDataAssets_[key] = problem;
    return nullptr;
  }
  // OnLoaded waits until the fields have been read without faults, and runs once per cached asset
  // because later requests return at the first lookup.
  if (asset) asset->OnLoaded();
  return asset;
}

std::unique_ptr<DataAsset> AssetCache::ReadDataAssetFile(World& world, const fs::path& file,
                                                         const std::string& name,
                                                         std::vector<ContentError>& errors) {
  std::unique_ptr<DataAsset> owned;
  // The asset goes to a local owner instead of the cache, and OnLoaded is not called. The result
  // is null when the JSON cannot be read or names no usable type.
  ReadDataAssetInto(world, file, name, errors, [&](std::unique_ptr<DataAsset> a) {
    owned = std::move(a);
    return owned.get();
  });
  return owned;
}

std::shared_ptr<void> AssetCache::LoadAsset(std::type_index type, std::string_view path,
                                            std::string& problem) {
  problem.clear();
  const std::string key = Key(path);
  // The type is part of the key, so one file requested as two types is loaded twice and a stored
  // pointer is only returned for the type it was loaded as.
  const auto cacheKey = std::make_pair(type, key);
  if (auto it = assets_.find(cacheKey); it != assets_.end()) return it->second;
  const fs::path file = ContentDirectory::Resolve(root_, path, problem);
  if (file.empty()) return nullptr;
  const AssetLoaders::Entry* loader = AssetLoaders::Find(type);
  if (!loader) return nullptr;
  // A loader with no listed extensions accepts any file. Otherwise the lower-cased extension must
  // match an entry exactly, dot included, so "Hit.WAV" passes for ".wav".
  if (!loader->extensions.empty()) {
    const std::string ext = LowerExtension(key);
    if (std::find(loader->extensions.begin(), loader->extensions.end(), ext) ==
        loader->extensions.end()) {
      std::string allowed;
      for (const auto& e : loader->extensions) allowed += (allowed.empty() ? "" : ", ") + e;
      problem = "asset '" + key + "' is not of a kind this field takes (" + allowed + ")";
      return nullptr;
    }
  }
  std::string error;
  AssetLoadRequest request{world_, file, key};
  std::shared_ptr<void> asset = loader->load(request, error);
  if (!asset) {
    problem =
        "asset '" + key + "' could not be loaded: " + (error.empty() ? "unknown fault" : error);
    return nullptr;
  }
  assets_[cacheKey] = asset;
  return asset;
}

}  // namespace ghast
