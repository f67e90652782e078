/*
 * Owns one TypeInfo per registered type and finds it by name or by C++ type. Add puts the same
 * pointer in both maps, and entries are not removed, so a pointer handed out stays valid as long
 * as the registry.
 */
#include "platform/reflection/TypeRegistry.h"

#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace ghast {

TypeRegistry& TypeRegistry::Instance() {
  // Built on the first call, so registrations running during static initialisation find it ready
  // whatever the order of translation units.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Object& object) const {
  // typeid gives the dynamic class and the match is exact: an unregistered class yields null even
  // if its base is registered.
  return Find(std::type_index(typeid(object)));
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  out.reserve(types_.size());
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

TypeInfo* TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type) {
  if (byName_.count(name) || byType_.count(type)) {
    Log::EngineError("type '" + name + "' is registered twice; the first registration stays");
    return nullptr;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->kind = kind;
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  // `name` has been moved from by now, so the key comes from the entry.
  byName_.emplace(raw->name, raw);
  byType_.emplace(type, raw);
  return raw;
}

const char* NameOf(const Component& component) {
  const TypeInfo* info = TypeRegistry::Instance().Of(component);
  return info ? info->name.c_str() : "";
}

}  // namespace ghast
