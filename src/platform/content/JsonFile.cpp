/*
 * Turns files and text into Json values, or into an entry in the caller's error list instead of an
 * exception. Read chains the two steps: ReadText fetches the bytes and Parse decodes them, and the
 * first to fail ends the read.
 */
#include "platform/content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace ghast {

std::optional<Json> JsonFile::Read(const std::filesystem::path& file, const std::string& name,
                                   std::vector<ContentError>& errors) {
  auto text = ReadText(file, name, errors);
  if (!text) return std::nullopt;
  return Parse(*text, name, errors);
}

std::optional<Json> JsonFile::Parse(std::string_view text, const std::string& name,
                                    std::vector<ContentError>& errors) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    errors.push_back({name, "", Malformed(e)});
    return std::nullopt;
  }
}

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file inserts nothing here and still gives an empty string; it is Parse that then
  // reports it.
  text << in.rdbuf();
  return std::move(text).str();
}

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file,
                                              const std::string& name,
                                              std::vector<ContentError>& errors) {
  auto text = ReadText(file);
  if (!text) errors.push_back({name, "", "cannot be read"});
  return text;
}

std::string JsonFile::Malformed(const Json::exception& e) {
  // The tag is cut only when it opens the message and a "] " follows; the 2 below skips those two
  // characters.
  std::string message = e.what();
  // "[json.exception.parse_error.101] parse error at line 2, column 1: ..." reads better
  // without the library's tag.
  if (const auto close = message.find("] ");
      message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    message = message.substr(close + 2);
  return "malformed JSON: " + message;
}

}  // namespace ghast
