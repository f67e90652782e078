/*
 * Resolves the references in content JSON to objects, components and assets. Callers open a Scope
 * around a nested value; the segments form a stack, and Error stamps the current path on the
 * problem it stores. Object ids go through the id table, components through their owning object,
 * and assets through the world's AssetCache. The readers return null for a JSON null as well as
 * for a value they reject, so null alone does not show an error.
 */
#include "platform/reflection/ReadContext.h"

#include "platform/content/AssetCache.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

// Escapes a segment as JSON Pointer requires, in one pass so that an added ~ is not escaped again:
// a/b~c becomes a~1b~0c.
std::string EscapePointerSegment(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Tests just for the key; ReadLive checks the shape and whether live handles are allowed.
bool IsLive(const Json& value) {
  return value.is_object() && value.contains("live");
}

}  // namespace

ReadContext::ReadContext(World* world, std::string file) : world_(world), file_(std::move(file)) {}

// Scopes must end in the reverse order of their creation, since the destructor removes whichever
// segment is last.
ReadContext::Scope::Scope(ReadContext& context, std::string segment) : context_(context) {
  context_.path_.push_back(std::move(segment));
}
ReadContext::Scope::~Scope() {
  context_.path_.pop_back();
}

// The path is taken at this moment, so the scope of the faulty value must still be open.
void ReadContext::Error(std::string problem) {
  errors_.push_back(ContentError{file_, Path(), std::move(problem)});
}

// Segments "fields" and "2" give /fields/2; with no scope open the result is empty, which in JSON
// Pointer means the whole document.
std::string ReadContext::Path() const {
  std::string out;
  for (const std::string& s : path_) out += "/" + EscapePointerSegment(s);
  return out;
}

// A live handle {"live": [slot, generation]}: only copies of live objects carry these.
static Object* ReadLive(const Json& value, bool allowed, ReadContext& context) {
  if (!allowed) {
    context.Error("live references belong to copies made in memory, not to files");
    return nullptr;
  }
  const Json& live = value["live"];
  // Testing for unsigned refuses negative and fractional numbers before the conversion to 32 bits.
  if (!live.is_array() || live.size() != 2 || !live[0].is_number_unsigned() ||
      !live[1].is_number_unsigned()) {
    context.Error("a live reference is [slot, generation]");
    return nullptr;
  }
  return Object::Resolve(ObjectId{live[0].get<std::uint32_t>(), live[1].get<std::uint32_t>()});
}

SceneObject* ReadContext::ReadObjectReference(const Json& value) {
  if (value.is_null()) return nullptr;
  // A handle that resolves to something other than a scene object becomes null here without an
  // error.
  if (IsLive(value)) return dynamic_cast<SceneObject*>(ReadLive(value, allowLive_, *this));
  const Json* id = &value;
  // Both 7 and {"id": 7} are accepted.
  if (value.is_object() && value.contains("id")) id = &value["id"];
  if (!id->is_number_integer()) {
    Error(std::string("expected an object id, found ") + DescribeJsonKind(value));
    return nullptr;
  }
  const auto n = id->get<std::int64_t>();
  if (!ids_) {
    Error("object references are only possible inside a scene or template");
    return nullptr;
  }
  // The table holds shifted ids for a placed template: with an offset of 1000, id 3 is looked up
  // as 1003, while the message names 3, as the file has it.
  auto it = ids_->find(n + idOffset_);
  if (it == ids_->end()) {
    Error("dangling reference: no object with id " + std::to_string(n) +
          (idOffset_ ? " in the placed template" : " in this file"));
    return nullptr;
  }
  return it->second;
}

Component* ReadContext::ReadComponentReference(const Json& value, const char* expectedName,
                                               bool (*accepts)(const Component&)) {
  if (value.is_null()) return nullptr;
  if (IsLive(value)) {
    auto* c = dynamic_cast<Component*>(ReadLive(value, allowLive_, *this));
    if (c && !accepts(*c)) {
      Error(std::string("the referenced component is not a ") + expectedName);
      return nullptr;
    }
    return c;
  }
  if (value.is_number_integer()) {
    SceneObject* o = ReadObjectReference(value);
    if (!o) return nullptr;
    // A bare id picks the object's first component that fits the field.
    for (const auto& c : o->components())
      if (accepts(*c)) return c.get();
    Error("object " + std::to_string(value.get<std::int64_t>()) + " has no " + expectedName);
    return nullptr;
  }
  if (!value.is_object() || !value.contains("id")) {
    Error(std::string("expected a component reference ({\"id\": N, \"type\": \"Name\"}), found ") +
          DescribeJsonKind(value));
    return nullptr;
  }
  SceneObject* o = ReadObjectReference(value["id"]);
  if (!o) return nullptr;
  // The const reference keeps the conditional's temporary alive. A missing type reads as null, and
  // then the field's own test alone decides.
  const Json& typeName = value.contains("type") ? value["type"] : Json();
  const TypeInfo* wanted = nullptr;
  if (!typeName.is_null()) {
    if (!typeName.is_string()) {
      auto scope = At("type");
      Error("a component type is text");
      return nullptr;
    }
    wanted = TypeRegistry::Instance().Find(typeName.get<std::string>());
    if (!wanted || wanted->kind != TypeKind::Component) {
      auto scope = At("type");
      Error("unknown component type '" + typeName.get<std::string>() + "'");
      return nullptr;
    }
  }
  int index = 0;
  if (value.contains("index")) {
    if (!value["index"].is_number_unsigned()) {
      auto scope = At("index");
      Error("a component index is a whole number from 0");
      return nullptr;
    }
    index = value["index"].get<int>();
  }
  // The index counts matching components, not positions in the component list: with index 1 the
  // first match is skipped and the second is taken.
  int seen = 0;
  for (const auto& c : o->components()) {
    const TypeInfo* info = TypeRegistry::Instance().Of(*c);
    const bool matches = wanted ? (info && info->IsA(*wanted)) : accepts(*c);
    if (!matches) continue;
    if (seen++ < index) continue;
    // The field's own test comes after the counting, so a named type that does not fit is reported
    // instead of passing on to the next component. Here wanted is set: without it, a match already
    // means that accepts agreed.
    if (!accepts(*c)) {
      Error("component " + wanted->name + " is not a " + expectedName);
      return nullptr;
    }
    return c.get();
  }
  Error("dangling reference: object " + std::to_string(value["id"].get<std::int64_t>()) +
        " has no " + (wanted ? wanted->name : std::string(expectedName)) +
        (index ? " number " + std::to_string(index) : std::string()));
  return nullptr;
}

// The form picks the reader: text is a data asset path, an object with "type" is a component, and
// the rest is read as an object id. The live test comes before these because a live handle is a
// JSON object too.
Object* ReadContext::ReadAnyReference(const Json& value) {
  if (value.is_null()) return nullptr;
  if (IsLive(value)) return ReadLive(value, allowLive_, *this);
  if (value.is_string()) return ReadDataAsset(value, typeid(DataAsset), "data asset");
  if (value.is_object() && value.contains("type"))
    return ReadComponentReference(value, "component", [](const Component&) { return true; });
  return ReadObjectReference(value);
}

// The requested type is not checked here; FieldTraits<Ref<T>> casts the result and reports a
// mismatch.
DataAsset* ReadContext::ReadDataAsset(const Json& value, std::type_index, const char*) {
  if (value.is_null()) return nullptr;
  if (IsLive(value)) return dynamic_cast<DataAsset*>(ReadLive(value, allowLive_, *this));
  if (!value.is_string()) {
    Error(std::string("expected the path of a data asset, found ") + DescribeJsonKind(value));
    return nullptr;
  }
  if (!world_) {
    Error("data assets cannot be loaded here");
    return nullptr;
  }
  std::string problem;
  DataAsset* asset = AssetCache::Of(*world_).LoadDataAsset(value.get<std::string>(), problem);
  if (!asset) Error(problem);
  return asset;
}

std::shared_ptr<void> ReadContext::ReadAsset(const Json& value, std::type_index type,
                                             std::string& path) {
  path.clear();
  if (value.is_null()) return nullptr;
  if (!value.is_string()) {
    Error(std::string("expected an asset path, found ") + DescribeJsonKind(value));
    return nullptr;
  }
  // The path is handed back before loading, so the caller still has it when the load fails or
  // there is no world.
  path = value.get<std::string>();
  if (path.empty()) return nullptr;
  if (!world_) {
    Error("assets cannot be loaded here");
    return nullptr;
  }
  std::string problem;
  auto asset = AssetCache::Of(*world_).LoadAsset(type, path, problem);
  // Judged by the message and not by a null result, so an asset that comes with a problem is still
  // passed on.
  if (!problem.empty()) Error(problem);
  return asset;
}

}  // namespace ghast
