#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/ContentError.h"
#include "platform/reflection/Json.h"

namespace ghast {

// Reading content JSON without exceptions reaching the game: a file that cannot be read or is
// malformed gives one error naming the file and where the text breaks.
class JsonFile {
 public:
  static std::optional<Json> Read(const std::filesystem::path& file, const std::string& name,
                                  std::vector<ContentError>& errors);
  static std::optional<Json> Parse(std::string_view text, const std::string& name,
                                   std::vector<ContentError>& errors);
  // The whole file as it is; nothing when it cannot be opened. Every reader of a content file
  // reads it through here.
  static std::optional<std::string> ReadText(const std::filesystem::path& file);
  // The file's text as it is, for readers that parse it themselves (ObjectFileReader).
  static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                             const std::string& name,
                                             std::vector<ContentError>& errors);
  // The problem a parse error gives: "malformed JSON: parse error at line 2, column 1: ...".
  static std::string Malformed(const Json::exception& e);
};

}  // namespace ghast
