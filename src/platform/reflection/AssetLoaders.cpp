/*
 * Keeps one table for the whole process that maps a C++ type to its asset loader.
 */
#include "platform/reflection/AssetLoaders.h"

#include <unordered_map>

namespace ghast {
namespace {

// Built on first use, so registrations run by other files' static initialisers find it ready.
std::unordered_map<std::type_index, AssetLoaders::Entry>& Table() {
  static std::unordered_map<std::type_index, AssetLoaders::Entry> table;
  return table;
}

}  // namespace

// Registering a type again replaces its entry and returns false.
bool AssetLoaders::Add(Entry entry) {
  const std::type_index type = entry.type;
  return Table().insert_or_assign(type, std::move(entry)).second;
}

const AssetLoaders::Entry* AssetLoaders::Find(std::type_index type) {
  auto it = Table().find(type);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace ghast
