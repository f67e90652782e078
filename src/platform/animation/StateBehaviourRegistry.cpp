/*
 * Keeps the process-wide table of state behaviour types and finds them by name; the first
 * registration of a name wins.
 */
#include "platform/animation/StateBehaviourRegistry.h"

#include <unordered_map>

#include "platform/core/Log.h"

namespace ghast {
namespace {

// Entries are held by pointer so their addresses survive growth of the vector; byName and the
// behaviour lists point at them.
struct Table {
  std::vector<std::unique_ptr<StateBehaviourType>> types;
  std::unordered_map<std::string, const StateBehaviourType*> byName;
};

// Built on first use, so registrations during static initialisation work in any order.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

const StateBehaviourType* StateBehaviourRegistry::Find(std::string_view name) {
  const Table& t = TheTable();
  auto it = t.byName.find(std::string(name));
  return it == t.byName.end() ? nullptr : it->second;
}

bool StateBehaviourRegistry::Add(StateBehaviourType type) {
  Table& t = TheTable();
  if (t.byName.count(type.name)) {
    Log::EngineError("state behaviour '" + type.name + "' is registered twice");
    return false;
  }
  auto owned = std::make_unique<StateBehaviourType>(std::move(type));
  t.byName[owned->name] = owned.get();
  t.types.push_back(std::move(owned));
  return true;
}

}  // namespace ghast
