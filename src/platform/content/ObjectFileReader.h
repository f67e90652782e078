#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/JsonTape.h"
#include "platform/core/Object.h"
#include "platform/reflection/ContentError.h"
#include "platform/reflection/Json.h"
#include "platform/reflection/ReadContext.h"

namespace ghast {

class Component;
class Scene;
class SceneObject;
class World;
struct TypeInfo;

// Reads the object format of scenes and templates into a world, in stages an asynchronous load
// can spread over frames:
//   1. Prepare: the shape of the document (ids, parents, component types); nothing is created.
//   2. CreateSome: objects with their transforms and components, unconfigured and under
//      construction (no callbacks run); the hierarchy is linked when the last one exists.
//   3. ReadSome: every component's fields, references included (every object exists by now).
//   4. Finish: the creation rule in file order (OnCreate, OnEnable for active objects).
// A file with any fault is refused whole: Abandon destroys what was made, with no callbacks.
//
// The document is kept as a JsonTape; each stage turns only the values it reads into Json, so
// loading a large file never holds (nor frees) a Json tree of all of it.
class ObjectFileReader {
 public:
  ObjectFileReader(World& world, std::string fileName);
  ~ObjectFileReader();
  ObjectFileReader(const ObjectFileReader&) = delete;
  ObjectFileReader& operator=(const ObjectFileReader&) = delete;

  // Copies of live objects may point out of the copy (never files).
  void SetAllowLiveReferences(bool allow) { context_.SetAllowLiveReferences(allow); }

  // Takes {"objects": [...]}; false when the shape is wrong (see errors()). PrepareText reads the
  // text of a file (a malformed one is an error like any other), Prepare a document in memory;
  // both give the same objects and the same errors.
  bool PrepareText(std::string_view text);
  bool Prepare(const Json& document);
  std::size_t objectCount() const { return entries_.size(); }

  // Each returns true once its stage is complete; `budget` counts objects.
  bool CreateSome(Scene& scene, std::size_t budget);
  bool ReadSome(std::size_t budget);
  bool created() const { return created_ == entries_.size() && linked_; }
  bool read() const { return read_ == entries_.size(); }
  std::size_t createdCount() const { return created_; }
  std::size_t readCount() const { return read_; }
  // All stages at once (synchronous loads and copies): true when the objects are ready for
  // Finish.
  bool ReadAll(Scene& scene);

  // The objects without a parent in the file, in file order.
  const std::vector<SceneObject*>& roots() const { return roots_; }
  const std::vector<SceneObject*>& objects() const { return objects_; }

  // Runs the creation rule over every root in file order. Only after every stage succeeded.
  void Finish();
  // Destroys what was made (no callbacks ran on it).
  void Abandon();

  bool ok() const { return context_.ok(); }
  const std::vector<ContentError>& errors() const { return context_.errors(); }
  const std::string& fileName() const { return context_.file(); }

 private:
  using Value = JsonTape::Value;
  // Where an object's parts are in the tape; members the file leaves out are empty.
  struct ComponentEntry {
    const TypeInfo* type = nullptr;  // null when the component is at fault
    std::optional<Value> enabled;
    std::optional<Value> fields;
  };
  struct Entry {
    std::size_t index = 0;  // position in the file's list
    std::int64_t id = 0;
    std::optional<std::int64_t> parent;
    std::optional<Value> name, tag, layer, active, isStatic, transform;
    std::vector<ComponentEntry> components;
  };

  bool PrepareDocument();
  void PrepareObject(std::size_t index, Value object);
  void CheckParents();
  void CreateObject(Scene& scene, std::size_t entry);
  void LinkHierarchy();

  World& world_;
  ReadContext context_;
  JsonTape tape_;
  std::vector<Entry> entries_;
  std::unordered_map<std::int64_t, std::size_t> entryById_;
  std::unordered_map<std::int64_t, SceneObject*> objectById_;
  std::vector<SceneObject*> objects_;
  std::vector<ObjectId> objectIds_;
  std::vector<std::vector<Component*>> components_;
  std::vector<SceneObject*> roots_;
  std::size_t created_ = 0;
  std::size_t read_ = 0;
  bool linked_ = false;
  bool finished_ = false;
};

}  // namespace ghast
