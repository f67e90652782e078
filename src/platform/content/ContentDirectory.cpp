/*
 * Finds the content folder and turns asset paths into files inside it. The root comes from the
 * world's options, then the environment variable, then folders near the executable, and last
 * "content" under the working directory. Resolve refuses a path by its text first and then by its
 * real location on disk, returning an empty path with `problem` set.
 */
#include "platform/content/ContentDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/World.h"

namespace ghast {
namespace fs = std::filesystem;

namespace {

fs::path ExecutableDirectory() {
  std::error_code ec;
  // On Linux this link points to the running executable, so the result does not depend on the
  // working directory. An empty path means it could not be read.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool IsInside(const fs::path& root, const fs::path& file) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator
    // Comparing whole components keeps "/a/content2/x" out of "/a/content", which a plain string
    // prefix test would let in.
    if (f == file.end() || *r != *f) return false;
  }
  return true;
}

}  // namespace

fs::path ContentDirectory::DefaultRoot() {
  // An empty variable counts as unset, and a set one is used without checking that the folder
  // exists.
  if (const char* env = std::getenv("GHAST_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  const fs::path exeDir = ExecutableDirectory();
  if (!exeDir.empty()) {
    for (const fs::path& candidate : {exeDir / ".." / "content", exeDir / ".." / ".." / "content"})
      if (fs::is_directory(candidate / "scenes", ec) || fs::exists(candidate / "scenes.json", ec))
        return fs::weakly_canonical(candidate, ec);
  }
  return fs::path("content");
}

fs::path ContentDirectory::Root(const World& world) {
  if (!world.options().contentDirectory.empty()) return world.options().contentDirectory;
  return DefaultRoot();
}

fs::path ContentDirectory::Resolve(const fs::path& root, std::string_view path,
                                   std::string& problem) {
  problem.clear();
  const std::string text(path);
  if (text.empty()) {
    problem = "empty asset path";
    return {};
  }
  const fs::path relative(text);
  if (relative.is_absolute() || text.front() == '/' || text.front() == '\\') {
    problem = "asset path '" + text + "' is absolute; paths are relative to content/";
    return {};
  }
  // Any ".." component is refused, even in "data/../data/a.json", which would end up inside; a
  // name such as "a..b" is allowed.
  for (const auto& part : relative)
    if (part == "..") {
      problem = "asset path '" + text + "' leaves content/";
      return {};
    }
  std::error_code ec;
  const fs::path file = root / relative;
  if (!fs::exists(file, ec)) {
    problem = "asset '" + text + "' does not exist in content/";
    return {};
  }
  // Canonical paths follow symbolic links, so a link within content/ that points elsewhere is
  // caught here although its text looked fine.
  const fs::path realRoot = fs::canonical(root, ec);
  const fs::path realFile = ec ? fs::path() : fs::canonical(file, ec);
  if (ec || !IsInside(realRoot, realFile)) {
    problem = "asset path '" + text + "' leads outside content/";
    return {};
  }
  return file;
}

std::string ContentDirectory::Relative(const fs::path& root, const fs::path& file) {
  std::error_code ec;
  const fs::path rel = fs::relative(file, root, ec);
  if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
  return rel.generic_string();
}

}  // namespace ghast
