/*
 * Holds the prototype behaviours of one state, copies them and converts them to and from JSON.
 * Each item pairs an owned instance with its registry entry, whose function pointers create, clone
 * and downcast it, so this code never needs the concrete class. Field values go through the
 * reflected type information found by type index.
 */
#include "platform/animation/StateBehaviourList.h"

#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/reflection/FieldIO.h"
#include "platform/reflection/TypeRegistry.h"

namespace ghast {
namespace {

// Goes from C++ type to reflected name to registry entry, which works because the registration
// macro uses one name for both registries. Null if either lookup misses.
const StateBehaviourType* FindByType(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  return info ? StateBehaviourRegistry::Find(info->name) : nullptr;
}

}  // namespace

StateBehaviourList::StateBehaviourList(const StateBehaviourList& other) {
  *this = other;
}

StateBehaviourList& StateBehaviourList::operator=(const StateBehaviourList& other) {
  if (this == &other) return *this;
  // Clones into a local vector first, so a clone that throws leaves the present items untouched.
  std::vector<Item> copy;
  copy.reserve(other.items_.size());
  for (const Item& item : other.items_)
    copy.push_back(Item{item.type, item.type->clone(*item.behaviour)});
  items_ = std::move(copy);
  return *this;
}

// On refusal the behaviour is destroyed with the parameter, which is why Add then returns null
// instead of its raw pointer.
bool StateBehaviourList::AddItem(std::type_index type,
                                 std::unique_ptr<AnimationStateBehaviour> behaviour) {
  const StateBehaviourType* t = FindByType(type);
  if (!t || !behaviour) return false;
  items_.push_back(Item{t, std::move(behaviour)});
  return true;
}

void StateBehaviourList::CloneInto(
    std::vector<std::unique_ptr<AnimationStateBehaviour>>& out) const {
  // Appends without clearing, so calling this for one state after another gathers all their copies
  // in one vector.
  for (const Item& item : items_) out.push_back(item.type->clone(*item.behaviour));
}

void StateBehaviourList::Read(const Json& value, ReadContext& context) {
  // Earlier items go before the value is checked, so a value that is not a list leaves this one
  // empty.
  items_.clear();
  if (!value.is_array()) {
    context.Error(std::string("expected a list of behaviours, found ") + DescribeJsonKind(value));
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto at = context.At(i);
    const Json& entry = value[i];
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      context.Error("a state behaviour is {\"type\": \"Name\", \"fields\": {...}}");
      // A bad entry is reported and skipped while the rest still load: of three entries with an
      // unknown second type, two remain, in file order.
      continue;
    }
    // An unknown member is only reported; the entry itself is still read.
    for (const auto& [key, unused] : entry.items())
      if (key != "type" && key != "fields") {
        auto scope = context.At(key);
        context.Error("unknown member '" + key + "' of a state behaviour");
      }
    const std::string name = entry["type"].get<std::string>();
    const StateBehaviourType* type = StateBehaviourRegistry::Find(name);
    if (!type) {
      auto scope = context.At("type");
      context.Error("unknown state behaviour '" + name + "'");
      continue;
    }
    // Without "fields" the instance keeps the values its default constructor gave it.
    Item item{type, type->create()};
    if (entry.contains("fields")) {
      auto scope = context.At("fields");
      const TypeInfo* info = TypeRegistry::Instance().Find(type->type);
      if (info)
        ReadRecordFields(*info, type->self(item.behaviour.get()), entry["fields"], context);
      else
        context.Error("state behaviour '" + name + "' has no fields");
    }
    items_.push_back(std::move(item));
  }
}

Json StateBehaviourList::Write(WriteContext& context) const {
  Json out = Json::array();
  for (const Item& item : items_) {
    Json entry = Json::object();
    entry["type"] = item.type->name;
    // self takes a non-const pointer, hence the cast. A type without reflected information is
    // written with its "type" alone, which Read accepts.
    if (const TypeInfo* info = TypeRegistry::Instance().Find(item.type->type))
      entry["fields"] = WriteRecordFields(
          *info, item.type->self(const_cast<AnimationStateBehaviour*>(item.behaviour.get())),
          context);
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace ghast
