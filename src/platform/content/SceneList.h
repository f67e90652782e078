#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/ContentError.h"
#include "platform/reflection/Json.h"

namespace ghast {

// The game's scene list, content/scenes.json: {"scenes": [{"name": "Boot", "file":
// "scenes/Boot.json"}, ...]}. A scene's index is its position (restart and next level use it).
class SceneList {
 public:
  struct Entry {
    std::string name;
    std::string file;
  };

  // Reads <content>/scenes.json; faults (bad shape, a name twice, a file that is missing or
  // outside content/) are added to `errors` and those entries left out.
  static SceneList Read(const std::filesystem::path& contentRoot,
                        std::vector<ContentError>& errors);
  static SceneList FromJson(const Json& document, const std::filesystem::path& contentRoot,
                            const std::string& fileName, std::vector<ContentError>& errors);

  int IndexOf(std::string_view name) const;  // -1 when unknown
  const Entry* At(int index) const;
  int size() const { return static_cast<int>(entries_.size()); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace ghast
