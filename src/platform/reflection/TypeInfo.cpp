/*
 * Answers lookups on a registered type, including what it inherits through its chain of registered
 * bases. The first field or method lookup runs Flatten, which merges the chain into cached lists
 * and name indexes, and later lookups read that cache. Entries added to the type or its bases
 * afterwards are not picked up, so registration must be complete before the first lookup.
 */
#include "platform/reflection/TypeInfo.h"

#include "platform/reflection/TypeRegistry.h"

namespace ghast {

const TypeInfo* TypeInfo::baseInfo() const {
  // Null both without a base and when the base was not registered; either way the walks below stop
  // there.
  return base ? TypeRegistry::Instance().Find(*base) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  int guard = 0;
  // The limit of 64 types ends the walk if the chain loops, as it would for a type that names
  // itself as its base.
  for (const TypeInfo* t = this; t && guard < 64; t = t->baseInfo(), ++guard)
    if (t == &other) return true;
  return false;
}

// Built on first use, after static registration is over, so that a base registered in a later
// translation unit is still found. Own entries shadow a base's entries of the same name.
void TypeInfo::Flatten() const {
  if (flattened_) return;
  flattened_ = true;
  int guard = 0;
  for (const TypeInfo* t = this; t && guard < 64; t = t->baseInfo(), ++guard) {
    for (const FieldInfo& f : t->fields) {
      // A shadowed base field is skipped along with its aliases. If T has `speed` and its base has
      // `speed` and `size`, the list is T's `speed` at 0 and the base's `size` at 1.
      if (fieldIndex_.count(f.name)) continue;
      const std::size_t index = allFields_.size();
      allFields_.push_back({&f, t});
      fieldIndex_.emplace(f.name, index);
      // emplace does not overwrite, so an alias cannot take over a name that is already indexed.
      for (const std::string& alias : f.aliases) fieldIndex_.emplace(alias, index);
    }
    for (const MethodInfo& m : t->methods) {
      if (methodIndex_.count(m.name)) continue;
      methodIndex_.emplace(m.name, allMethods_.size());
      allMethods_.push_back({&m, t});
    }
  }
}

const BoundField* TypeInfo::FindField(std::string_view fieldName) const {
  Flatten();
  auto it = fieldIndex_.find(std::string(fieldName));
  return it == fieldIndex_.end() ? nullptr : &allFields_[it->second];
}

const std::vector<BoundField>& TypeInfo::AllFields() const {
  Flatten();
  return allFields_;
}

const BoundMethod* TypeInfo::FindMethod(std::string_view methodName) const {
  Flatten();
  auto it = methodIndex_.find(std::string(methodName));
  return it == methodIndex_.end() ? nullptr : &allMethods_[it->second];
}

const std::vector<BoundMethod>& TypeInfo::AllMethods() const {
  Flatten();
  return allMethods_;
}

const EnumValue* TypeInfo::FindEnumValue(std::string_view valueName) const {
  for (const EnumValue& v : enumValues)
    if (v.name == valueName) return &v;
  return nullptr;
}

const EnumValue* TypeInfo::FindEnumValue(long long value) const {
  for (const EnumValue& v : enumValues)
    if (v.value == value) return &v;
  return nullptr;
}

}  // namespace ghast
