/*
 * Builds a tree of volume groups from JSON or code and lets callers drive group volumes through
 * named parameters. Load and Parse wrap Read with logging, while the asset loader at the end calls
 * Read directly and passes its error back to the cache. Read creates the mixer with its master
 * group, adds the listed groups depth first, and only then resolves the exposed names against
 * them. A parameter stores no level of its own beyond a default: getting and setting go to the
 * group.
 */
#include "platform/audio/AudioMixer.h"


#include <nlohmann/json.hpp>

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/reflection/AssetLoaders.h"

namespace ghast {
namespace {

using nlohmann::json;

// Thrown by the readers below and caught in Read, which joins the two parts into "where: what",
// such as "$.groups[1].name: a group needs a name".
struct MixerFileError {
  std::string where;
  std::string what;
};

// Adds each listed group under `parent` and recurses into its children, extending `where` on the
// way down, as in "$.groups[1].children[0]". It throws at the first fault; the half-built mixer is
// then discarded by Read.
void ReadGroups(const json& list, const std::string& where, AudioMixer& mixer,
                AudioMixerGroup& parent) {
  if (!list.is_array()) throw MixerFileError{where, "must be a list of groups"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& g = list[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!g.is_object()) throw MixerFileError{at, "must be an object"};
    // Unknown fields are errors, so a misspelt "volume" is reported instead of leaving the group
    // at 0 dB.
    for (const auto& [key, value] : g.items())
      if (key != "name" && key != "volume" && key != "children")
        throw MixerFileError{at + "." + key, "unknown field"};
    if (!g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty())
      throw MixerFileError{at + ".name", "a group needs a name"};
    const std::string name = g["name"].get<std::string>();
    // The search covers the whole mixer and not just the siblings, because lookups by plain name
    // return the first match. "Master" is taken from the start.
    if (mixer.FindGroup(name)) throw MixerFileError{at + ".name", "group \"" + name + "\" twice"};
    AudioMixerGroup& group = mixer.AddGroup(name, parent);
    if (g.contains("volume")) {
      if (!g["volume"].is_number()) throw MixerFileError{at + ".volume", "must be a number (dB)"};
      group.SetVolumeDb(g["volume"].get<float>());
    }
    if (g.contains("children")) ReadGroups(g["children"], at + ".children", mixer, group);
  }
}

}  // namespace

// The master must stay the first element, since master() returns the front of the list.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixer::~AudioMixer() = default;

// The mixer owns the group through a unique_ptr, so the raw pointers in parents, children and
// exposed parameters stay valid when the vector grows. `parent` should belong to this mixer.
AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), &parent));
  parent.children_.push_back(groups_.back().get());
  return *groups_.back();
}

// A slash anywhere in the text switches to comparing full paths, which start at the master:
// "Effects/Player" finds nothing where "Master/Effects/Player" does.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view nameOrPath) const {
  const bool byPath = nameOrPath.find('/') != std::string_view::npos;
  for (const auto& g : groups_)
    if (byPath ? g->path() == nameOrPath : g->name() == nameOrPath) return g.get();
  return nullptr;
}

// Records the group's present volume as the default for ClearFloat, so a starting level has to be
// set before this call. Also refuses a group of another mixer.
bool AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
  if (&group.audioMixer() != this || exposed_.contains(parameter)) return false;
  exposed_.emplace(std::move(parameter), Exposed{&group, group.volumeDb()});
  return true;
}

// The group clamps the value, so after setting 30 dB GetFloat reports 20.
bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  it->second.group->SetVolumeDb(db);
  return true;
}

// Reads the group's live volume, so a change made directly with SetVolumeDb shows up here too.
// `db` is left alone when the name is unknown.
bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  db = it->second.group->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  it->second.group->SetVolumeDb(it->second.defaultDb);
  return true;
}

// Names come out sorted, as the map holds them.
std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const auto& [name, e] : exposed_) names.push_back(name);
  return names;
}

std::unique_ptr<AudioMixer> AudioMixer::Load(const std::filesystem::path& file) {
  const std::optional<std::string> text = JsonFile::ReadText(file);
  if (!text) {
    Log::EngineError("audio mixer " + file.string() + ": cannot open the file");
    return nullptr;
  }
  return Parse(*text, file.string());
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(std::string_view text, const std::string& source) {
  std::string error;
  auto mixer = Read(text, error);
  if (!mixer) Log::EngineError("audio mixer " + source + ": " + error);
  return mixer;
}

std::unique_ptr<AudioMixer> AudioMixer::Read(std::string_view text, std::string& error) {
  // With exceptions turned off, a syntax error yields a discarded value and does not throw past
  // the handler below.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  try {
    if (!doc.is_object()) throw MixerFileError{"$", "must be an object"};
    for (const auto& [key, value] : doc.items())
      if (key != "type" && key != "name" && key != "groups" && key != "exposed")
        throw MixerFileError{"$." + key, "unknown field"};
    if (!doc.contains("type") || doc["type"] != "AudioMixer")
      throw MixerFileError{"$.type", "must be \"AudioMixer\""};
    std::string name = "AudioMixer";
    if (doc.contains("name")) {
      if (!doc["name"].is_string()) throw MixerFileError{"$.name", "must be text"};
      name = doc["name"].get<std::string>();
    }
    auto mixer = std::make_unique<AudioMixer>(name);
    // Groups come before the exposed parameters, which look them up by name and take their loaded
    // volume as default.
    if (doc.contains("groups")) ReadGroups(doc["groups"], "$.groups", *mixer, mixer->master());
    if (doc.contains("exposed")) {
      const json& exposed = doc["exposed"];
      if (!exposed.is_object())
        throw MixerFileError{"$.exposed", "must map parameter names to group names"};
      for (const auto& [parameter, group] : exposed.items()) {
        const std::string at = "$.exposed." + parameter;
        if (!group.is_string()) throw MixerFileError{at, "must name a group"};
        AudioMixerGroup* g = mixer->FindGroup(group.get<std::string>());
        if (!g) throw MixerFileError{at, "no group named \"" + group.get<std::string>() + "\""};
        mixer->ExposeVolume(parameter, *g);
      }
    }
    return mixer;
  } catch (const MixerFileError& e) {
    error = e.where + ": " + e.what;
    return nullptr;
  }
}

// Mixer fields in content (`AssetRef<AudioMixer>`) load through the world's asset cache.
[[maybe_unused]] static const bool kMixerLoader = AssetLoaders::Register<AudioMixer>(
    {".json"}, [](const AssetLoadRequest& request, std::string& error) {
      const std::optional<std::string> text = JsonFile::ReadText(request.file);
      if (!text) {
        error = "cannot open the file";
        return std::shared_ptr<AudioMixer>();
      }
      // A null result stays null here, with the reason already in `error`. The content path is set
      // only on success; WriteFieldReference needs it to name the mixer's groups.
      std::shared_ptr<AudioMixer> mixer(AudioMixer::Read(*text, error));
      if (mixer) mixer->SetContentPath(request.path);
      return mixer;
    });

}  // namespace ghast
