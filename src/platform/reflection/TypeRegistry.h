#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/reflection/TypeInfo.h"

namespace ghast {

// Every registered component, data asset, record and enum of the process, by name and by C++
// type. Filled during static initialisation by the GHAST_REGISTER_* macros (Registration.h);
// read-only afterwards. Executables link the libraries whole so that no registration is dropped.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of a live object's most derived class (null when unregistered).
  const TypeInfo* Of(const Object& object) const;
  std::vector<const TypeInfo*> All() const;

  // For the registration macros: the entry for a new type. A second registration of the same
  // name or type is reported as an engine error and the first stays.
  TypeInfo* Add(std::string name, TypeKind kind, std::type_index type);

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The registered name of a component's class ("" when unregistered).
const char* NameOf(const Component& component);

}  // namespace ghast
