/*
 * Gives the preference tests a private folder on disk, with helpers to write and read whole files
 * as bytes and to compare the folder's contents before and after an action.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace ghast {

// A fresh folder per test, removed afterwards even when a test left it read-only.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("ghast-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier run that was killed may have left a folder under the same name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
      if (entry.is_directory(ec)) {
        // Only folders need this: on POSIX, deleting a file takes write permission on the folder
        // that holds it, not on the file.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      }
    }
    // The loop visits what lies below the folder but not the folder itself.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Replaces the earlier content completely; the parent folder must already exist.
  static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A file that is missing or cannot be opened gives an empty string.
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Every entry below the folder, with the bytes of regular files ("<dir>" for folders): two
  // equal snapshots mean nothing was created, removed or changed.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
      // Names are relative to the folder, and the map sorts them, so the order of directory
      // iteration does not affect a comparison.
      const std::string name = std::filesystem::relative(entry.path(), path_).string();
      entries[name] = entry.is_directory() ? "<dir>" : ReadBytes(entry.path());
    }
    return entries;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ghast
