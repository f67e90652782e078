/*
 * Stores a material's named values in four maps, one per kind, and builds materials from JSON.
 * Load reads the file and hands its text to Parse, which logs what Read reports; the asset loader
 * at the end calls Read directly and passes the error to its caller instead. Read fills the
 * members without the setters, so a freshly read material has a change count of 0. The setters
 * raise that count, and code that adds a new way to change drawn values must do so too.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/reflection/AssetLoaders.h"

namespace ghast {
namespace {

using nlohmann::json;

// Thrown by the reading helpers and caught in Read, which joins the two parts as "where: what", so
// a bad field ends the whole read from any depth.
struct MaterialFileError {
  std::string where;
  std::string what;
};

// Searches with the string_view itself, so a std::string key is built just for a name that is new
// to the map.
template <class Map, class Value>
void Put(Map& map, std::string_view name, const Value& value) {
  auto it = map.find(name);
  if (it == map.end())
    map.emplace(std::string(name), value);
  else
    it->second = value;
}

// Both limits are inclusive. The size is checked first, so callers may index up to min - 1 without
// looking.
std::vector<float> Numbers(const json& value, std::size_t min, std::size_t max,
                           const std::string& where) {
  if (!value.is_array() || value.size() < min || value.size() > max)
    throw MaterialFileError{where, "must be a list of " + std::to_string(min) +
                                       (min == max ? "" : " to " + std::to_string(max)) +
                                       " numbers"};
  std::vector<float> out;
  for (const json& n : value) {
    if (!n.is_number()) throw MaterialFileError{where, "must hold numbers only"};
    out.push_back(n.get<float>());
  }
  return out;
}

Color ReadColor(const json& value, const std::string& where) {
  const std::vector<float> c = Numbers(value, 3, 4, where);
  // Three numbers make an opaque colour: [1, 0, 0] reads as (1, 0, 0, 1).
  return Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
}

const json& Section(const json& doc, const char* key) {
  // Static, because a reference to it is returned and looped over after this function ends. A
  // section left out of the file thus loops zero times.
  static const json empty = json::object();
  if (!doc.contains(key)) return empty;
  const json& s = doc[key];
  if (!s.is_object()) throw MaterialFileError{std::string("$.") + key, "must map names to values"};
  return s;
}

}  // namespace

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

// The copy counts its changes from 0 again. The queue is copied raw, so a -1 still follows the
// shader name of the copy, even after a later SetShader.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>(shader_, name_ + " (Instance)");
  copy->renderQueue_ = renderQueue_;
  copy->floats_ = floats_;
  copy->vectors_ = vectors_;
  copy->colors_ = colors_;
  copy->textures_ = textures_;
  return copy;
}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  ++changes_;
}

// The count grows even when the value is the same as before.
void Material::SetFloat(std::string_view name, float value) {
  Put(floats_, name, value);
  ++changes_;
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Put(vectors_, name, value);
  ++changes_;
}

Vector4 Material::GetVector(std::string_view name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4(0.0f) : it->second;
}

void Material::SetColor(std::string_view name, const Color& value) {
  Put(colors_, name, value);
  ++changes_;
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetTexture(std::string_view name, std::string texture) {
  Put(textures_, name, std::move(texture));
  ++changes_;
}

std::string Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? std::string() : it->second;
}

// The kinds do not share names, so one name may hold both a float and a colour. It tells what was
// set: "_Color" is absent here until then, although color() already returns white.
bool Material::HasProperty(std::string_view name) const {
  return floats_.contains(name) || vectors_.contains(name) || colors_.contains(name) ||
         textures_.contains(name);
}

// A queue set by hand wins, 0 included. Otherwise the shader name is searched with case mattering:
// "Ghast/Fade" gives 3000, "Ghast/fade" gives 2000.
int Material::renderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  for (const char* word : {"Transparent", "Fade", "Particles"})
    if (shader_.find(word) != std::string::npos) return 3000;
  return 2000;
}

void Material::SetRenderQueue(int queue) {
  // Any negative number is stored as -1, which hands the choice back to the shader name.
  renderQueue_ = queue < 0 ? -1 : queue;
  ++changes_;
}

std::unique_ptr<Material> Material::Load(const std::filesystem::path& file) {
  const std::optional<std::string> text = JsonFile::ReadText(file);
  if (!text) {
    Log::EngineError("material " + file.string() + ": cannot open the file");
    return nullptr;
  }
  auto m = Parse(*text, file.string());
  // The default name marks a file without a "name", so a file that spells out "New Material" is
  // renamed after its file as well.
  if (m && m->name_ == "New Material") m->name_ = file.stem().string();
  return m;
}

std::unique_ptr<Material> Material::Parse(std::string_view text, const std::string& source) {
  std::string error;
  auto m = Read(text, error);
  if (!m) Log::EngineError("material " + source + ": " + error);
  return m;
}

std::unique_ptr<Material> Material::Read(std::string_view text, std::string& error) {
  // The false turns off parse exceptions; bad text comes back as a discarded value instead.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  try {
    if (!doc.is_object()) throw MaterialFileError{"$", "must be an object"};
    static const char* const kKeys[] = {"type",   "name",    "shader", "renderQueue", "color",
                                        "floats", "vectors", "colors", "textures"};
    // Unknown keys are refused, so a misspelt "colour" is reported and not silently ignored.
    for (const auto& [key, value] : doc.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        throw MaterialFileError{"$." + key, "unknown field"};
    // Indexing a const json needs the key to exist, so contains is asked first here and for the
    // fields below.
    if (!doc.contains("type") || doc["type"] != "Material")
      throw MaterialFileError{"$.type", "must be \"Material\""};
    auto m = std::make_unique<Material>();
    if (doc.contains("name")) {
      if (!doc["name"].is_string()) throw MaterialFileError{"$.name", "must be text"};
      m->name_ = doc["name"].get<std::string>();
    }
    if (doc.contains("shader")) {
      if (!doc["shader"].is_string() || doc["shader"].get<std::string>().empty())
        throw MaterialFileError{"$.shader", "must name a shader"};
      m->shader_ = doc["shader"].get<std::string>();
    }
    if (doc.contains("renderQueue")) {
      if (!doc["renderQueue"].is_number_integer())
        throw MaterialFileError{"$.renderQueue", "must be a whole number"};
      m->renderQueue_ = std::max(-1, doc["renderQueue"].get<int>());
    }
    // Read before "colors", so a "_Color" in that section replaces this one.
    if (doc.contains("color")) m->colors_["_Color"] = ReadColor(doc["color"], "$.color");
    for (const auto& [name, value] : Section(doc, "floats").items()) {
      if (!value.is_number()) throw MaterialFileError{"$.floats." + name, "must be a number"};
      m->floats_[name] = value.get<float>();
    }
    for (const auto& [name, value] : Section(doc, "vectors").items()) {
      const std::vector<float> v = Numbers(value, 2, 4, "$.vectors." + name);
      // Missing parts become 0: [1, 2] reads as (1, 2, 0, 0).
      m->vectors_[name] =
          Vector4(v[0], v[1], v.size() > 2 ? v[2] : 0.0f, v.size() > 3 ? v[3] : 0.0f);
    }
    for (const auto& [name, value] : Section(doc, "colors").items())
      m->colors_[name] = ReadColor(value, "$.colors." + name);
    for (const auto& [name, value] : Section(doc, "textures").items()) {
      if (!value.is_string()) throw MaterialFileError{"$.textures." + name, "must be a path"};
      m->textures_[name] = value.get<std::string>();
    }
    return m;
  } catch (const MaterialFileError& e) {
    error = e.where + ": " + e.what;
    return nullptr;
  }
}

// Material fields in content (`AssetRef<Material>`) load through the world's asset cache, so
// every renderer naming one file shares one material.
[[maybe_unused]] static const bool kMaterialLoader = AssetLoaders::Register<Material>(
    {".json"}, [](const AssetLoadRequest& request, std::string& error) {
      const std::optional<std::string> text = JsonFile::ReadText(request.file);
      if (!text) {
        error = "cannot open the file";
        return std::shared_ptr<Material>();
      }
      std::shared_ptr<Material> m = Material::Read(*text, error);
      // The same naming rule as in Load, which this path does not go through.
      if (m && m->name() == "New Material") m->SetName(request.file.stem().string());
      return m;
    });

}  // namespace ghast
