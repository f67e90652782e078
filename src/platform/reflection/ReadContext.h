#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/reflection/ContentError.h"
#include "platform/reflection/Json.h"

namespace ghast {

class Component;
class DataAsset;
class Object;
class SceneObject;
class World;
struct TypeInfo;

// Everything a field reader needs while a content file is read: where errors go (with the JSON
// pointer of the value being read), the file-local object ids for references, and the world
// whose asset cache loads data assets and asset files. A reader that meets a bad value reports
// it here and leaves the field at its default; it never throws.
class ReadContext {
 public:
  ReadContext(World* world, std::string file);

  World* world() const { return world_; }
  const std::string& file() const { return file_; }

  // ---- errors ----
  void Error(std::string problem);
  const std::vector<ContentError>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  // The JSON pointer of the value being read.
  std::string Path() const;

  // Pushes a path segment for as long as it lives.
  class Scope {
   public:
    Scope(ReadContext& context, std::string segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& context_;
  };
  [[nodiscard]] Scope At(std::string_view key) { return Scope(*this, std::string(key)); }
  [[nodiscard]] Scope At(std::size_t index) { return Scope(*this, std::to_string(index)); }

  // ---- references ----
  // The objects of the file by their file-local id; set by the loader before fields are read.
  void SetObjectIds(const std::unordered_map<std::int64_t, SceneObject*>* ids) { ids_ = ids; }
  // Added to every id read (the values of a template placed in a file with an "idOffset").
  void SetIdOffset(std::int64_t offset) { idOffset_ = offset; }
  // Copies of live objects keep references that point out of the copy ({"live": [slot, gen]}).
  // Never allowed for files.
  void SetAllowLiveReferences(bool allow) { allowLive_ = allow; }

  // A reference to an object: null, a file-local id, or (copies only) a live handle. Reports
  // a dangling id and answers null.
  SceneObject* ReadObjectReference(const Json& value);
  // A reference to a component: null, an object id (the object's first component that `accepts`
  // takes), or {"id": N, "type": "Name", "index": k} (the k-th component of that registered type).
  Component* ReadComponentReference(const Json& value, const char* expectedName,
                                    bool (*accepts)(const Component&));
  // Any object (for bound calls and object arguments): an object id, a component reference
  // object, or a data asset path.
  Object* ReadAnyReference(const Json& value);
  // A data asset by its path inside content/, loaded through the world's asset cache.
  DataAsset* ReadDataAsset(const Json& value, std::type_index type, const char* expectedName);
  // An asset file by its path inside content/; null when no loader is registered for the type
  // (the path is still checked). `path` receives the path as written.
  std::shared_ptr<void> ReadAsset(const Json& value, std::type_index type, std::string& path);

 private:
  World* world_;
  std::string file_;
  std::vector<std::string> path_;
  std::vector<ContentError> errors_;
  const std::unordered_map<std::int64_t, SceneObject*>* ids_ = nullptr;
  std::int64_t idOffset_ = 0;
  bool allowLive_ = false;
};

}  // namespace ghast
