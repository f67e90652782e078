#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ghast {

class World;

// Where the game's content folder is, and the one rule for paths inside it.
class ContentDirectory {
 public:
  // The world's `contentDirectory`, else $GHAST_CONTENT_DIR, else <exe dir>/../content,
  // <exe dir>/../../content, then ./content (the first that exists; ./content when none does).
  static std::filesystem::path Root(const World& world);
  static std::filesystem::path DefaultRoot();

  // The file a content path names ("scenes/Boot.json"). Refused, with `problem` set and an empty
  // result: an empty path, an absolute path, a path with "..", and a path whose real location
  // (after symbolic links) is outside the content folder. A missing file is refused too.
  static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view path,
                                       std::string& problem);

  // `file` relative to the content folder, with forward slashes ("scenes/Boot.json"), or the
  // path as given when it is not inside.
  static std::string Relative(const std::filesystem::path& root, const std::filesystem::path& file);
};

}  // namespace ghast
