#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ghast {

// Every persistent value of the game — coins, gems, high score, unlocked levels, settings, save
// slots as JSON text, upgrades — one row per key in an SQLite file.
//
// Each Set/Delete is committed before it returns, so a killed process keeps every write it made;
// Save() also checkpoints the log with a full sync so the values survive a power cut. Kinds are
// kept apart: reading a key as another kind than it was written with gives the default.
// Used from the main thread only.
class PreferenceStore {
 public:
  // Opens (or creates) the store at `file`, creating its folder when missing. Never throws and
  // never returns null. A file that is not a readable store is moved aside, never deleted, and a
  // fresh store starts in its place (recoveryNotice() says so). When the file can't be used at
  // all — a folder where it should be, a read-only folder — the store lives in memory for this
  // launch, holding whatever could be read from the file, and touches nothing on disk
  // (isPersistent() is false).
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
  // A store that never touches the disk, for tools and tests that must not leave files behind.
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // NaN round-trips as NaN (SQLite itself would store it as NULL).
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The game's explicit flush: moves every committed write into the main file and syncs it, so
  // it survives a power cut and not just a killed process. Costs a few fsyncs; call it at
  // natural pauses (level end, leaving a menu), not every frame.
  void Save();

  // False when the store lives in memory only for this launch.
  bool isPersistent() const { return persistent_; }
  // A sentence for the player when their file had to be moved aside or can't be written this
  // launch; empty when nothing happened.
  const std::string& recoveryNotice() const { return recoveryNotice_; }
  // Where the previous, unreadable file was moved; empty unless that happened.
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Outcome { Ok, Unreadable, Unavailable };
  struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
  };

  PreferenceStore() = default;

  Attempt ConnectToFile();
  Attempt Prepare();
  void FallBackToMemory(const std::string& reason);
  void CopyReadableRowsFrom(const std::filesystem::path& file);
  void Close();
  bool Find(std::string_view key, int kind) const;
  void Write(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* syncFull_ = nullptr;
  sqlite3_stmt* checkpoint_ = nullptr;
  sqlite3_stmt* syncNormal_ = nullptr;

  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::string recoveryNotice_;
  bool persistent_ = false;
  // A failing disk fails every frame; report the first failure of a run of them only.
  bool writeFailing_ = false;
};

}  // namespace ghast
