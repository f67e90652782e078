#pragma once

#include <cstdint>
#include <deque>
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
// An entry {"template": path, "idOffset": n, ...} places a template's objects in the file, in
// its place in the list, as if they had been written there with their ids raised by n.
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
  // A value of the file or of a template it places, with the offset its object ids are read
  // with (a placed template's ids are its own plus the placement's "idOffset").
  struct Part {
    const JsonTape* tape = nullptr;
    Value value = 0;
    std::int64_t idOffset = 0;
    explicit operator bool() const { return tape != nullptr; }
    Json ToJson() const { return tape->ToJson(value); }
  };
  // The parts giving one value, read in order: the file's, then those of placements. The first
  // is held in place, so a plain file allocates nothing for them.
  class Parts {
   public:
    void push_back(const Part& part) {
      if (!first_)
        first_ = part;
      else
        more_.push_back(part);
    }
    template <typename F>
    void ForEach(F&& f) const {
      if (!first_) return;
      f(first_);
      for (const Part& part : more_) f(part);
    }

   private:
    Part first_;
    std::vector<Part> more_;
  };
  // Where an object's parts are; members the file leaves out are empty.
  struct ComponentEntry {
    const TypeInfo* type = nullptr;  // null when the component is at fault
    Part enabled;
    // The template's fields, then those a placement overrides.
    Parts fields;
  };
  struct Entry {
    std::size_t index = 0;  // position in the file's list
    // Objects of a placed template: their position in the template's list.
    std::optional<std::size_t> templateIndex;
    std::int64_t id = 0;
    std::optional<std::int64_t> parent;
    Part name, tag, layer, active, isStatic;
    Parts transforms;
    std::vector<ComponentEntry> components;
  };
  // The JSON path of an entry, for as long as it lives: /objects/i, and for an object of a
  // placed template /objects/i/template/k (its place in the template's list).
  class EntryScope {
   public:
    EntryScope(ReadContext& context, const Entry& e);

   private:
    std::optional<ReadContext::Scope> index_, template_, templateIndex_;
  };

  bool PrepareDocument();
  // An object of the file (or of a placed template), from its members.
  void PrepareObject(const JsonTape& tape, const std::vector<JsonTape::Member>& members,
                     std::size_t index, std::optional<std::size_t> templateIndex,
                     std::int64_t idOffset);
  void PrepareInstance(std::size_t index, const std::vector<JsonTape::Member>& members);
  std::optional<std::int64_t> ReadParent(const JsonTape& tape, Value parent);
  static bool TakeObjectValue(Entry& entry, std::string_view key, const Part& part);
  void PrepareOverride(Value override, std::size_t first, std::size_t last);
  void CheckParents();
  void CreateObject(Scene& scene, std::size_t entry);
  void LinkHierarchy();

  World& world_;
  ReadContext context_;
  JsonTape tape_;
  // The documents of the templates the file places, one tape each (never moved once made).
  std::deque<JsonTape> templateTapes_;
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
