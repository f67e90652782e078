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
};

}  // namespace ghast
