#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflection/Json.h"

namespace ghast {

class Component;
class DataAsset;
class Object;
class SceneObject;

struct ObjectIdHash {
  std::size_t operator()(ObjectId id) const {
    return (static_cast<std::size_t>(id.index) << 32) ^ id.generation;
  }
};

// What a field writer needs: the file-local ids of the objects being written. A reference to an
// object outside that set is external: a copy keeps it as a live handle, a file cannot hold it
// and writes null with a warning.
class WriteContext {
 public:
  void AssignId(const SceneObject& object, std::int64_t id);
  std::int64_t IdOf(const SceneObject& object) const;  // 0 when external
  void SetKeepExternalReferences(bool keep) { keepExternal_ = keep; }

  Json WriteObjectReference(const SceneObject* object);
  Json WriteComponentReference(const Component* component);
  Json WriteAnyReference(const Object* object);
  Json WriteDataAsset(const DataAsset* asset);

  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  Json External(const Object& object, const std::string& what);

  std::unordered_map<ObjectId, std::int64_t, ObjectIdHash> ids_;
  bool keepExternal_ = false;
  std::vector<std::string> warnings_;
};

}  // namespace ghast
