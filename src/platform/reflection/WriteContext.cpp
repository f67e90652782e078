/*
 * Turns pointers to objects into JSON references: a file-local id for an object in the written
 * set, an id with a type name for a component, a path for a data asset. AssignId must have run for
 * the whole set before the first reference is written, since an object without an id counts as
 * external.
 */
#include "platform/reflection/WriteContext.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/DataAsset.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {

void WriteContext::AssignId(const SceneObject& object, std::int64_t id) {
  // The id must not be 0, because IdOf answers 0 for an object outside the set.
  ids_[object.id()] = id;
}

std::int64_t WriteContext::IdOf(const SceneObject& object) const {
  auto it = ids_.find(object.id());
  return it == ids_.end() ? 0 : it->second;
}

Json WriteContext::External(const Object& object, const std::string& what) {
  if (keepExternal_)
    return Json{{"live", Json::array({object.id().index, object.id().generation})}};
  warnings_.push_back("a reference to " + what +
                      " outside the written objects was written as null");
  return nullptr;
}

Json WriteContext::WriteObjectReference(const SceneObject* object) {
  // A missing or destroyed target becomes null without a warning, unlike an external one.
  if (!object || !object->IsAlive()) return nullptr;
  if (const std::int64_t id = IdOf(*object)) return id;
  return External(*object, "object '" + object->name() + "'");
}

Json WriteContext::WriteComponentReference(const Component* component) {
  if (!component || !component->IsAlive()) return nullptr;
  const SceneObject& owner = component->sceneObject();
  const std::int64_t id = IdOf(owner);
  if (!id) return External(*component, "a component of '" + owner.name() + "'");
  const std::string name = NameOf(*component);
  if (name.empty()) {
    warnings_.push_back("a reference to an unregistered component of '" + owner.name() +
                        "' was written as null");
    return nullptr;
  }
  // Counts the components of the same registered name that come before this one. With components
  // A, B, A, the last A gets index 1; the first gets 0, which is left out of the JSON.
  int index = 0;
  for (const auto& c : owner.components()) {
    if (c.get() == component) break;
    if (name == NameOf(*c)) ++index;
  }
  Json out{{"id", id}, {"type", name}};
  if (index > 0) out["index"] = index;
  return out;
}

Json WriteContext::WriteDataAsset(const DataAsset* asset) {
  if (!asset || !asset->IsAlive()) return nullptr;
  // An asset with a path is written as that path, so it needs no id; one without a path can only
  // be treated as external.
  if (!asset->path().empty()) return asset->path();
  return External(*asset, "a data asset made in code");
}

Json WriteContext::WriteAnyReference(const Object* object) {
  if (!object || !object->IsAlive()) return nullptr;
  if (auto* o = dynamic_cast<const SceneObject*>(object)) return WriteObjectReference(o);
  if (auto* c = dynamic_cast<const Component*>(object)) return WriteComponentReference(c);
  if (auto* a = dynamic_cast<const DataAsset*>(object)) return WriteDataAsset(a);
  return External(*object, "an object");
}

}  // namespace ghast
