#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Object.h"

namespace ghast {

// A mixer asset: a tree of groups under "Master" and parameters exposed by name. An exposed
// parameter is the volume of one group in decibels, so `SetFloat("MusicVol", -10)` turns down
// everything routed to that group and to its children.
//
// File format (content/audio/*.json):
//   { "type": "AudioMixer", "name": "GameMixer",
//     "groups": [ { "name": "Music" },
//                 { "name": "Effects", "volume": 0, "children": [ { "name": "Player" } ] } ],
//     "exposed": { "MusicVol": "Music", "SoundVol": "Effects" } }
// The listed groups are children of Master; "volume" is the starting level in dB (default 0).
class AudioMixer final : public Object {
 public:
  explicit AudioMixer(std::string name);
  ~AudioMixer() override;

  const std::string& name() const { return name_; }
  // The file inside content/ it was loaded from; empty for a mixer made in code.
  const std::string& contentPath() const { return contentPath_; }
  void SetContentPath(std::string path) { contentPath_ = std::move(path); }
  AudioMixerGroup& master() const { return *groups_.front(); }
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent);
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  // By name ("Player") or by path from the master ("Master/Effects/Player"); the first match in
  // creation order.
  AudioMixerGroup* FindGroup(std::string_view nameOrPath) const;

  // Makes `parameter` drive the volume of `group` (a group of this mixer). False when the name
  // is already exposed.
  bool ExposeVolume(std::string parameter, AudioMixerGroup& group);
  // False, and nothing changes, when no parameter has that name. Values are clamped like a
  // group's volume.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;
  // Puts the parameter back to the level the mixer was loaded with.
  bool ClearFloat(std::string_view parameter);
  std::vector<std::string> exposedParameters() const;

  // Reads a mixer from the text of its file; null with "JSON path: what" in `error` for a bad
  // one.
  static std::unique_ptr<AudioMixer> Read(std::string_view text, std::string& error);
  // The same, logging an engine error "audio mixer SOURCE: JSON path: what" on failure.
  static std::unique_ptr<AudioMixer> Parse(std::string_view text, const std::string& source);
  static std::unique_ptr<AudioMixer> Load(const std::filesystem::path& file);

 private:
  struct Exposed {
    AudioMixerGroup* group;
    float defaultDb;
  };
  std::string name_;
  std::string contentPath_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Exposed, std::less<>> exposed_;
};

}  // namespace ghast
