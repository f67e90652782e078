/*
 * Finds the folder for the player's data by trying one source after another. A source that cannot
 * be used yields an empty path, which sends DefaultDataDirectory() on to the next.
 */
#include "platform/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace ghast {
namespace fs = std::filesystem;

namespace {

// An absolute path from the environment, or empty when the variable is unset, empty or relative.
fs::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

fs::path HomeFromUserDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no limit, and the fixed size stands in.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives return code 0 and a null result, so both are checked. The
  // strings of the entry lie in the buffer, so the path is copied out before it goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  fs::path home(found->pw_dir);
  return home.is_absolute() ? home : fs::path();
}

}  // namespace

fs::path DefaultDataDirectory() {
  if (fs::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "ghast";
  fs::path home = AbsoluteFromEnvironment("HOME");
  if (home.empty()) home = HomeFromUserDatabase();
  if (home.empty()) return fs::path("ghast-data");
  return home / ".local" / "share" / "ghast";
}

fs::path PreferenceFileIn(const fs::path& dataDirectory) {
  return dataDirectory / "prefs.sqlite";
}

}  // namespace ghast
