/*
 * Builds the ordered list of scenes from a JSON document and looks entries up by name or position.
 * Read loads the file and hands the document to FromJson, which checks the entries one by one and
 * keeps the good ones in file order. Faults are collected in the caller's error list, so one bad
 * entry does not hide the others.
 */
#include "platform/content/SceneList.h"

#include "platform/content/ContentDirectory.h"
#include "platform/content/JsonFile.h"

namespace ghast {

SceneList SceneList::Read(const std::filesystem::path& contentRoot,
                          std::vector<ContentError>& errors) {
  const std::filesystem::path file = contentRoot / "scenes.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    errors.push_back({"scenes.json", "", "the scene list is missing"});
    return {};
  }
  auto document = JsonFile::Read(file, "scenes.json", errors);
  if (!document) return {};
  return FromJson(*document, contentRoot, "scenes.json", errors);
}

SceneList SceneList::FromJson(const Json& document, const std::filesystem::path& contentRoot,
                              const std::string& fileName, std::vector<ContentError>& errors) {
  SceneList list;
  if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
    errors.push_back({fileName, "", "the scene list is {\"scenes\": [{\"name\", \"file\"}, ...]}"});
    return list;
  }
  // An unknown member is reported but rejects nothing; the scenes are still read.
  for (const auto& [key, unused] : document.items())
    if (key != "scenes") errors.push_back({fileName, "/" + key, "unknown member '" + key + "'"});
  const Json& scenes = document["scenes"];
  // Errors name the position in the file, but a skipped entry takes no index in the list: if entry
  // 1 of 0, 1, 2 is bad, entry 2 ends up at index 1.
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string at = "/scenes/" + std::to_string(i);
    const Json& s = scenes[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      errors.push_back({fileName, at, "a scene is {\"name\": text, \"file\": path}"});
      continue;
    }
    for (const auto& [key, unused] : s.items())
      if (key != "name" && key != "file")
        errors.push_back({fileName, at + "/" + key, "unknown member '" + key + "'"});
    Entry entry{s["name"].get<std::string>(), s["file"].get<std::string>()};
    // Compares with the entries accepted so far, so the first valid use of a name wins, and a name
    // whose earlier entry was rejected can still be taken.
    if (list.IndexOf(entry.name) >= 0) {
      errors.push_back({fileName, at + "/name", "scene name '" + entry.name + "' is used twice"});
      continue;
    }
    std::string problem;
    // An empty result means failure, with the cause in problem. The resolved path is only a check;
    // the entry keeps the path as written in the file.
    if (ContentDirectory::Resolve(contentRoot, entry.file, problem).empty()) {
      errors.push_back({fileName, at + "/file", problem});
      continue;
    }
    list.entries_.push_back(std::move(entry));
  }
  return list;
}

int SceneList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gives null for an index out of range, so the -1 of a failed IndexOf can be passed straight in.
// The pointer refers into the list's own vector and must not outlive it.
const SceneList::Entry* SceneList::At(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace ghast
