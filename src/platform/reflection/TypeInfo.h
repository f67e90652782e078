#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/reflection/Json.h"
#include "platform/reflection/MethodArgument.h"

namespace ghast {

class Component;
class DataAsset;
class Object;
class ReadContext;
class WriteContext;

enum class TypeKind { Component, DataAsset, Record, Enum, EngineObject };

// One registered field. `read` and `write` take a pointer to the registered class itself (the
// registry casts from the object first).
struct FieldInfo {
  std::string name;
  std::vector<std::string> aliases;
  // What the field holds, for messages and docs ("float", "list of Sound", "reference to
  // Rigidbody").
  std::string kindName;
  std::function<void(void* self, const Json& value, ReadContext& context)> read;
  std::function<Json(const void* self, WriteContext& context)> write;
};

// A method callable by name (bound calls, delayed calls by name, animation events).
struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  // Calls the method; a wrong kind of argument is converted where that is plain (int <-> float)
  // and otherwise replaced by the parameter's default.
  std::function<void(void* self, const MethodArgument& argument)> call;
};

struct EnumValue {
  std::string name;
  long long value;
};

struct TypeInfo;

// A field or method as seen from a derived type: the registered entry plus the type that
// registered it (whose cast gives the right `self`).
struct BoundField {
  const FieldInfo* field;
  const TypeInfo* owner;
};
struct BoundMethod {
  const MethodInfo* method;
  const TypeInfo* owner;
};

// Everything the registry knows about one class, enum or record.
struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Record;
  std::type_index type = typeid(void);
  std::optional<std::type_index> base;  // a registered base whose fields and methods are inherited
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<EnumValue> enumValues;
  // Components: a new component made through NewComponent<T>() (null for abstract classes).
  std::function<std::unique_ptr<Component>()> createComponent;
  // Data assets: a new asset with its defaults (null for abstract classes).
  std::function<std::unique_ptr<DataAsset>()> createAsset;
  // Components, data assets, engine objects: the registered class inside a live object, or null.
  void* (*castObject)(Object*) = nullptr;

  // Fields and methods, own first, then those of the registered bases; by name or alias.
  const BoundField* FindField(std::string_view name) const;
  const std::vector<BoundField>& AllFields() const;
  const BoundMethod* FindMethod(std::string_view name) const;
  const std::vector<BoundMethod>& AllMethods() const;
  const TypeInfo* baseInfo() const;
  // True when this type is `other` or derives from it through registered bases.
  bool IsA(const TypeInfo& other) const;
  const EnumValue* FindEnumValue(std::string_view name) const;
  const EnumValue* FindEnumValue(long long value) const;

 private:
  void Flatten() const;
  mutable bool flattened_ = false;
  mutable std::vector<BoundField> allFields_;
  mutable std::unordered_map<std::string, std::size_t> fieldIndex_;
  mutable std::vector<BoundMethod> allMethods_;
  mutable std::unordered_map<std::string, std::size_t> methodIndex_;
};

}  // namespace ghast
