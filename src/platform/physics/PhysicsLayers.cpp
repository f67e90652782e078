/*
 * Turns layer names into a symmetric 32 by 32 bit matrix and keeps it with the names and tags.
 * Both constructors fill the built-in tables first; the one for a world then lets each content
 * file replace its own part. The loaders check a document into local copies and commit only at the
 * end, so a rejected one changes nothing. A matrix change raises `version_`, which the physics
 * system compares at each sync to decide whether to pair again.
 */
#include "platform/physics/PhysicsLayers.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/ContentDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// The layer table the game ships with (content/layers.json holds the same).
const char* const kDefaultNames[PhysicsLayers::kLayerCount] = {"Default",
                                                               "TransparentFX",
                                                               "Ignore Raycast",
                                                               "",
                                                               "Water",
                                                               "UI",
                                                               "",
                                                               "",
                                                               "Player",
                                                               "Zombie",
                                                               "Weapon",
                                                               "Destination",
                                                               "ZombieSensor",
                                                               "AwarenessTrigger",
                                                               "Food",
                                                               "Ragdoll"};

// A row is the complete list for its layer: SetDefaults cuts each layer not named in `meets`, in
// both directions.
struct DefaultRow {
  const char* layer;
  std::vector<const char*> meets;
};

// Rows only take pairs away, so their order does not matter, and a pair survives only if no row of
// either layer leaves it out. Player has no row, so Zombie naming it is enough; Destination has
// one and must name Zombie back.
const std::vector<DefaultRow>& DefaultRows() {
  // Zombie capsules and sensors stay off the static world and each other: a crowd of them
  // costs the broadphase nothing but their own moves. A zombie's sensor (its sight range)
  // hears noises and loses the player; waypoints, markers and food count only when the zombie
  // itself gets there.
  static const std::vector<DefaultRow> rows = {
      {"Zombie", {"Player", "Weapon", "Destination", "AwarenessTrigger", "Food"}},
      {"ZombieSensor", {"Player", "AwarenessTrigger"}},
      {"AwarenessTrigger", {"Zombie", "ZombieSensor"}},
      {"Destination", {"Zombie"}},
      {"Ragdoll", {"Default", "Weapon", "Ragdoll"}},
      {"UI", {}},
  };
  return rows;
}

const char* const kDefaultTags[] = {
    "Untagged", "Respawn",     "Finish",           "EditorOnly", "MainCamera",
    "Player",   "GhastZombie", "GhastZombieHead",  "ShooterAI",  "Destructible",
    "Turret",   "Destination", "AwarenessTrigger", "Barricades", "ItemSpeedUp",
    "Gold",     "Enemy",       "ParticleSystem",   "Food"};

// Guards the array index and also the shift `1u << layer`, which is undefined for a negative count
// or one of 32 and more.
bool ValidLayer(int layer) {
  return layer >= 0 && layer < PhysicsLayers::kLayerCount;
}

}  // namespace

PhysicsLayers::PhysicsLayers() {
  SetDefaults();
}

// The defaults go in first because a file that is absent or rejected leaves its part of the table
// untouched.
PhysicsLayers::PhysicsLayers(World& world) {
  SetDefaults();
  LoadFromDirectory(ContentDirectory::Root(world));
}

const PhysicsLayers& PhysicsLayers::Current() {
  if (World* world = World::Current()) return Of(*world);
  static const PhysicsLayers builtIn;
  return builtIn;
}

PhysicsLayers& PhysicsLayers::Of(World& world) {
  return world.GetOrAddSystem<PhysicsLayers>();
}

void PhysicsLayers::SetDefaults() {
  // The table lists 16 names; the entries after them are null, which a std::string must not be
  // built from.
  for (int i = 0; i < kLayerCount; ++i) names_[i] = kDefaultNames[i] ? kDefaultNames[i] : "";
  matrix_.fill(kAll);
  // The names must be in place by now, since NameToLayer searches them. Each name used in the rows
  // must also be in kDefaultNames: a -1 would be an invalid shift count. Zombie (9) keeps bits 8,
  // 10, 11, 13 and 14, so its mask becomes 0x6D00.
  for (const DefaultRow& row : DefaultRows()) {
    const int a = NameToLayer(row.layer);
    std::uint32_t keep = 0;
    for (const char* m : row.meets) keep |= 1u << NameToLayer(m);
    for (int b = 0; b < kLayerCount; ++b)
      if (!(keep & (1u << b))) IgnoreLayerCollision(a, b, true);
  }
  // Neither layer has a row, so this one pair is cut by itself and both go on meeting the others
  // as before.
  IgnoreLayerCollision(NameToLayer("Weapon"), NameToLayer("Player"), true);
  tags_.assign(std::begin(kDefaultTags), std::end(kDefaultTags));
}

void PhysicsLayers::LoadFromDirectory(const std::filesystem::path& dir) {
  auto read = [&](const char* fileName, auto&& apply) {
    const std::filesystem::path file = dir / fileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      Log::EngineWarning("physics: " + file.string() + " not found; using the built-in table");
      return;
    }
    std::ifstream in(file);
    // With exceptions turned off, a syntax error gives a discarded value; a file that exists but
    // cannot be opened reads as empty and ends up there too.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    if (doc.is_discarded())
      error = "not valid JSON";
    else if (apply(doc, &error))
      return;
    Log::EngineError(file.string() + ": " + error + "; using the built-in table");
  };
  // The two files stand alone: bad tags do not undo layers already loaded.
  read("layers.json", [&](const nlohmann::json& d, std::string* e) { return LoadLayers(d, e); });
  read("tags.json", [&](const nlohmann::json& d, std::string* e) { return LoadTags(d, e); });
}

bool PhysicsLayers::LoadLayers(const nlohmann::json& doc, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (!doc.is_object()) return fail("/: expected an object with \"layers\"");
  if (!doc.contains("layers") || !doc["layers"].is_array())
    return fail("/layers: expected a list of layer names");
  const auto& list = doc["layers"];
  if (list.size() > static_cast<std::size_t>(kLayerCount))
    return fail("/layers: at most 32 layers, found " + std::to_string(list.size()));
  // Starts all empty, so a list shorter than 32 leaves the remaining layers unnamed.
  std::array<std::string, kLayerCount> names{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) return fail("/layers/" + std::to_string(i) + ": expected a name");
    names[i] = list[i].get<std::string>();
    // Unnamed slots may repeat; real names may not, as a lookup by name finds just the first.
    if (names[i].empty()) continue;
    for (std::size_t j = 0; j < i; ++j)
      if (names[j] == names[i])
        return fail("/layers/" + std::to_string(i) + ": \"" + names[i] + "\" is named twice");
  }
  // This also turns down an empty list, whose slot 0 is still "".
  if (names[0] != "Default") return fail("/layers/0: layer 0 must be \"Default\"");

  auto layerOf = [&](const nlohmann::json& v, const std::string& at, int* out) {
    if (v.is_number_integer()) {
      *out = v.get<int>();
      if (ValidLayer(*out)) return true;
      return fail(at + ": layer number out of range 0-31");
    }
    if (v.is_string()) {
      const auto it = std::find(names.begin(), names.end(), v.get<std::string>());
      // An empty name would match the first unnamed slot, so it is refused here.
      if (it != names.end() && !it->empty()) {
        *out = static_cast<int>(it - names.begin());
        return true;
      }
      return fail(at + ": unknown layer \"" + v.get<std::string>() + "\"");
    }
    return fail(at + ": expected a layer name or number");
  };

  std::array<std::uint32_t, kLayerCount> matrix;
  matrix.fill(kAll);
  auto ignore = [&](int a, int b) {
    matrix[a] &= ~(1u << b);
    matrix[b] &= ~(1u << a);
  };
  // "collisions": a row names exactly the layers its layer meets.
  if (doc.contains("collisions")) {
    const auto& rows = doc["collisions"];
    if (!rows.is_object()) return fail("/collisions: expected an object of layer rows");
    // A layer without a row keeps meeting all but those whose rows leave it out. If A's row lists
    // B but B's row omits A, the pair is off, whichever is read first.
    for (const auto& [key, row] : rows.items()) {
      const std::string at = "/collisions/" + key;
      int a = 0;
      // Object keys are strings, so a key "9" is looked up as a name, never as layer number 9.
      if (!layerOf(nlohmann::json(key), at, &a)) return false;
      if (!row.is_array()) return fail(at + ": expected a list of layers");
      std::uint32_t keep = 0;
      for (std::size_t i = 0; i < row.size(); ++i) {
        int b = 0;
        if (!layerOf(row[i], at + "/" + std::to_string(i), &b)) return false;
        keep |= 1u << b;
      }
      for (int b = 0; b < kLayerCount; ++b)
        if (!(keep & (1u << b))) ignore(a, b);
    }
  }
  // "ignore": single pairs that never meet.
  if (doc.contains("ignore")) {
    const auto& pairs = doc["ignore"];
    if (!pairs.is_array()) return fail("/ignore: expected a list of layer pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string at = "/ignore/" + std::to_string(i);
      if (!pairs[i].is_array() || pairs[i].size() != 2) return fail(at + ": expected two layers");
      int a = 0, b = 0;
      if (!layerOf(pairs[i][0], at + "/0", &a) || !layerOf(pairs[i][1], at + "/1", &b))
        return false;
      ignore(a, b);
    }
  }
  // Nothing can fail from here on, so names and matrix change together.
  names_ = names;
  matrix_ = matrix;
  ++version_;
  return true;
}

bool PhysicsLayers::LoadTags(const nlohmann::json& doc, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (!doc.is_object() || !doc.contains("tags") || !doc["tags"].is_array())
    return fail("/tags: expected a list of tag names");
  std::vector<std::string> tags;
  const auto& list = doc["tags"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty())
      return fail("/tags/" + std::to_string(i) + ": expected a tag name");
    tags.push_back(list[i].get<std::string>());
  }
  // "Untagged" stays known even when the document omits it.
  if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end())
    tags.insert(tags.begin(), "Untagged");
  tags_ = std::move(tags);
  return true;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  // Gives the returned reference something lasting to point at for an invalid layer.
  static const std::string none;
  return ValidLayer(layer) ? names_[layer] : none;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Without this, "" would match an unnamed slot, layer 3 in the built-in table.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) const {
  return ValidLayer(layer) ? matrix_[layer] : 0u;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
  // An invalid layer counts as ignored, in line with the 0 that CollisionMask gives for it.
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (matrix_[a] & (1u << b)) == 0;
}

// Writes both halves to keep the matrix symmetric: ignoring 8 and 10 clears bit 10 in row 8 and
// bit 8 in row 10. The version rises even when the bits were already so, which costs a fresh
// pairing; an invalid layer changes neither.
void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  ++version_;
  if (ignore) {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  } else {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  }
}

bool PhysicsLayers::IsKnownTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace ghast
