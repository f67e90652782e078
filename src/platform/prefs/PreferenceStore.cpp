/*
 * Keeps typed preferences in one SQLite table and gives way step by step when the file cannot be
 * used. Open() checks the file before changing it, moves a damaged one aside and starts afresh, or
 * falls back to a database in memory. Prepare() compiles the statements that the getters and
 * setters share, so each use must leave its statement reset for the next. When even the memory
 * database fails, the statements are null: setters do nothing and getters return their defaults.
 * Writes commit as they are made, and Save() pushes them from the log into the main file.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace ghast {
namespace fs = std::filesystem;

namespace {

// Stored in the `kind` column; the numbers are part of the file format.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// How long SQLite keeps retrying a lock held by another connection before it reports busy.
constexpr int kBusyTimeoutMs = 1000;

// Leaves a statement ready for its next use however the caller leaves the scope.
class ScopedReset {
 public:
  explicit ScopedReset(sqlite3_stmt* statement) : statement_(statement) {}
  ~ScopedReset() {
    if (statement_ == nullptr) return;
    // The reset ends the transaction the step may have left open: a SELECT resting on its row
    // would hold a read snapshot and could keep a checkpoint from finishing. The bindings are
    // cleared because BindText leaves pointers into the caller's text in them.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ScopedReset(const ScopedReset&) = delete;
  ScopedReset& operator=(const ScopedReset&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
  const char* data = text.empty() ? "" : text.data();
  // SQLITE_STATIC makes no copy, so the text must stay alive until the statement is reset or bound
  // anew.
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ErrorText(sqlite3* db, int rc) {
  // The connection's message has more detail, but it describes the latest failed call; it is used
  // only when that call's code is the one being reported.
  if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Damage that moving the file aside fixes; any other failure (permissions, a lock, a full disk)
// says nothing about the file's contents, so the file must be left alone.
bool IsDamage(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that returns at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      // The text belongs to the statement and is copied before the finalize below. A NULL column
      // and a missing row both come back as an empty string with SQLITE_OK.
      const unsigned char* text = sqlite3_column_text(statement, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// A failed rc means the check could not be completed and says nothing about the layout. With rc
// OK, no table and no problem, the database is new and empty.
struct LayoutCheck {
  int rc = SQLITE_OK;
  bool hasTable = false;
  std::string problem;  // non-empty when the file holds tables that are not a store's
};

// A store file holds a `prefs` table of (key TEXT PRIMARY KEY, kind INTEGER, value). A database
// with no tables at all is a store that was created but never written to.
LayoutCheck CheckLayout(sqlite3* db) {
  LayoutCheck check;
  sqlite3_stmt* statement = nullptr;
  check.rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while (check.rc == SQLITE_OK) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      check.rc = step;
      break;
    }
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    std::string column = fmt::format("{} {}", name ? name : "", type ? type : "");
    // In table_info, column 1 is the name, 2 the declared type and 5 the place in the primary key,
    // counted from 1, with 0 for columns outside it.
    if (column == "key TEXT" && sqlite3_column_int(statement, 5) == 1) keyIsPrimary = true;
    columns.push_back(std::move(column));
  }
  sqlite3_finalize(statement);
  if (check.rc != SQLITE_OK) return check;

  if (!columns.empty()) {
    check.hasTable = true;
    // The value column has no declared type, so its entry is "value " with a trailing space; the
    // prefix test allows for that.
    const bool expected = columns.size() == 3 && keyIsPrimary && columns[0] == "key TEXT" &&
                          columns[1] == "kind INTEGER" && columns[2].starts_with("value");
    if (!expected) check.problem = "its prefs table has other columns";
    return check;
  }
  std::string otherTable;
  // Names starting with sqlite_ are SQLite's own and do not count. The underscore is escaped
  // because LIKE would otherwise let it match any character.
  check.rc =
      QueryText(db,
                "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "LIMIT 1",
                otherTable);
  if (check.rc == SQLITE_OK && !otherTable.empty())
    check.problem = fmt::format("it holds '{}' but no prefs table", otherTable);
  return check;
}

// Local time to the second, so two calls within one second give the same text; MoveAside adds a
// number when that leads to a taken name.
std::string TimestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  // Appends to the file name itself; the / operator would make the suffix a child of the path.
  result += suffix;
  return result;
}

// Renames `file` to `<file>.corrupt-<time>` (adding -2, -3... when that name is taken) together
// with the WAL, shared-memory and rollback journal files beside it. The log files go first: a
// stale WAL left next to a fresh store would be replayed into it.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  const std::string stem = ".corrupt-" + TimestampNow();
  aside = WithSuffix(file, stem);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as a taken name. The -wal
  // name is tested too, so an earlier log is not overwritten.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) ||
                  fs::exists(fs::symlink_status(WithSuffix(aside, "-wal"), ec));
       ++n) {
    aside = WithSuffix(file, fmt::format("{}-{}", stem, n));
  }
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      error = fmt::format("cannot move {} aside: {}", from.string(), ec.message());
      return false;
    }
  }
  // The main file goes last: if one of its companions cannot be moved, the function has returned
  // by now and the main file still has its old name.
  fs::rename(file, aside, ec);
  if (ec) {
    error = fmt::format("cannot move {} aside: {}", file.string(), ec.message());
    return false;
  }
  return true;
}

// Percent-encodes a path for an SQLite file: URI, so '?', '#' and '%' in folder names stay
// part of the path.
std::string FileUri(const fs::path& file, std::string_view query) {
  std::string uri = "file:";
  std::error_code ec;
  // The bytes are read as unsigned so that those of non-ASCII letters give two hex digits. With
  // mode=ro, /a b#1 becomes file:/a%20b%231?mode=ro.
  for (const unsigned char c : fs::absolute(file, ec).string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

}  // namespace

// Hands back a store on every path, never null; what went wrong shows in persistent_, the recovery
// notice and the log.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->file_ = file;

  std::error_code ec;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      store->FallBackToMemory(
          fmt::format("cannot create the folder {} for the preferences file {}: {}",
                      folder.string(), file.string(), ec.message()));
      return store;
    }
  }
  const fs::file_status status = fs::status(file, ec);
  // A missing file passes this test and is created by SQLite on connecting. A folder or device
  // under that name is left alone.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    store->FallBackToMemory(
        fmt::format("{} exists but is not a regular file; it was left as it is", file.string()));
    return store;
  }
  const bool existed = fs::exists(status);
  // Taken before connecting, since that can write to the file. With a -wal file beside it, an
  // empty main file may still have its data in the log and does not count as empty.
  const bool wasEmpty =
      existed && fs::file_size(file, ec) == 0 && !ec && !fs::exists(WithSuffix(file, "-wal"), ec);

  Attempt attempt = store->ConnectToFile();
  // Only damage or a foreign layout leads to moving the file. A lock, missing permission or full
  // disk gives Unavailable and goes on to the memory fallback, with the file left in place.
  if (attempt.outcome == Outcome::Unreadable) {
    // The connection is closed before the renames so that SQLite no longer holds the files being
    // moved.
    store->Close();
    fs::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      store->FallBackToMemory(fmt::format("{} is not a readable store ({}) and {}", file.string(),
                                          attempt.reason, moveError));
      return store;
    }
    store->movedAside_ = aside;
    Log::EngineWarning(fmt::format(
        "Preferences file {} is not a readable store ({}); moved it aside to {} and started a "
        "fresh store",
        file.string(), attempt.reason, aside.string()));
    store->recoveryNotice_ = fmt::format(
        "Your saved progress and settings could not be read, so they were reset. The old file "
        "was kept as {}.",
        aside.string());
    // The second attempt is the last: anything but Ok now, even Unreadable again, ends in memory.
    // FallBackToMemory then replaces the notice set above with its own.
    attempt = store->ConnectToFile();
  }
  if (attempt.outcome != Outcome::Ok) {
    store->Close();
    store->FallBackToMemory(
        fmt::format("cannot use the preferences file {}: {}", file.string(), attempt.reason));
    return store;
  }
  if (wasEmpty) {
    // SQLite takes an empty file as an empty database, and an empty file holds nothing to keep.
    Log::EngineWarning(
        fmt::format("Preferences file {} was empty; started a fresh store in it", file.string()));
  }
  store->persistent_ = true;
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK ||
      store->Prepare().outcome != Outcome::Ok) {
    Log::EngineError("Cannot create an in-memory preference store; preferences are off");
    // Closing sets the statements to null, which is what turns the later calls into no-ops.
    store->Close();
  }
  return store;
}

PreferenceStore::~PreferenceStore() {
  Close();
}

// The checks run before anything that writes, so a file that turns out not to be a store is still
// as it was found. On failure db_ may stay open, and the caller has to Close() it.
PreferenceStore::Attempt PreferenceStore::ConnectToFile() {
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands out a connection even when opening fails, which is where the error text
  // comes from.
  if (rc != SQLITE_OK) return {Outcome::Unavailable, ErrorText(db_, rc)};
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file is known to be a store, closing must not checkpoint a WAL into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite may quietly open a file read-only when writing is not permitted, even though read-write
  // was asked for.
  if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unavailable, "the file is read-only"};

  // quick_check reads every page without writing, so a truncated or scribbled-over file shows
  // here rather than later as keys that silently went missing.
  std::string verdict;
  rc = QueryText(db_, "PRAGMA quick_check", verdict);
  if (rc != SQLITE_OK) {
    return {IsDamage(rc) ? Outcome::Unreadable : Outcome::Unavailable, ErrorText(db_, rc)};
  }
  // quick_check reports damage as rows of text while the query itself succeeds, so the code and
  // the verdict are both tested. Only the first finding ends up in the reason.
  if (verdict != "ok") return {Outcome::Unreadable, "damaged: " + verdict};
  const LayoutCheck layout = CheckLayout(db_);
  if (layout.rc != SQLITE_OK) {
    return {IsDamage(layout.rc) ? Outcome::Unreadable : Outcome::Unavailable,
            ErrorText(db_, layout.rc)};
  }
  if (!layout.problem.empty()) return {Outcome::Unreadable, layout.problem};

  std::string mode;
  rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return {Outcome::Unavailable, ErrorText(db_, rc)};
  if (mode != "wal") return {Outcome::Unavailable, "cannot switch the file to WAL mode"};

  const Attempt prepared = Prepare();
  if (prepared.outcome == Outcome::Ok) {
    // The file is now known to be a store, so closing may again merge the log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  return prepared;
}

// Sets up file and memory databases alike. The table must exist before the statements are
// compiled, since they name it. A failure can leave some statements compiled, which Close() cleans
// up.
PreferenceStore::Attempt PreferenceStore::Prepare() {
  const char* setup =
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs("
      "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
  int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    return {IsDamage(rc) ? Outcome::Unreadable : Outcome::Unavailable, ErrorText(db_, rc)};
  }
  // A statement added here must also join the list in Close(): one left unfinalized keeps the
  // connection from really closing.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&syncFull_, "PRAGMA synchronous=FULL"},
      {&checkpoint_, "PRAGMA wal_checkpoint(FULL)"},
      {&syncNormal_, "PRAGMA synchronous=NORMAL"},
  };
  for (const auto& [statement, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Unavailable, ErrorText(db_, rc)};
  }
  return {};
}

// Expects no open connection, because db_ is overwritten below; Open() calls it either before
// connecting or after Close().
void PreferenceStore::FallBackToMemory(const std::string& reason) {
  Log::EngineError(fmt::format(
      "{}; preferences live in memory for this launch and nothing will be saved", reason));
  recoveryNotice_ =
      "Your progress and settings can't be saved on this device right now; changes made in this "
      "session will be lost when the game closes.";
  persistent_ = false;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      Prepare().outcome != Outcome::Ok) {
    Log::EngineError("Cannot create an in-memory preference store; preferences are off");
    Close();
    return;
  }
  // Comes after Prepare(), as the rows are copied in through upsert_. file_ still names the file
  // on disk.
  CopyReadableRowsFrom(file_);
}

// Best effort, read-only: the player keeps seeing their coins and settings this launch even
// though nothing can be written. `immutable` reads a file whose folder forbids the WAL's
// shared-memory file, at the price of missing writes that were never checkpointed.
void PreferenceStore::CopyReadableRowsFrom(const fs::path& file) {
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return;
  // The plain read-only open comes first because it can also see writes still in the log. The
  // first source that passes the checks ends the search.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &source,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) rc = QueryText(source, "PRAGMA quick_check", verdict);
    if (rc == SQLITE_OK && verdict == "ok") {
      const LayoutCheck layout = CheckLayout(source);
      if (layout.rc == SQLITE_OK && layout.hasTable && layout.problem.empty()) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(source, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) ==
            SQLITE_OK) {
          while (sqlite3_step(rows) == SQLITE_ROW) {
            // Resets the insert after each row; SQLite refuses new bindings on a statement that
            // has been stepped and not reset.
            ScopedReset reset(upsert_);
            for (int column = 0; column < 3; ++column) {
              // Copies the value with its storage type, which the getters check later. A row that
              // cannot be inserted is skipped.
              sqlite3_bind_value(upsert_, column + 1, sqlite3_column_value(rows, column));
            }
            sqlite3_step(upsert_);
          }
        }
        sqlite3_finalize(rows);
        sqlite3_close_v2(source);
        return;
      }
    }
    // Also needed when opening failed, since a connection may exist even then.
    sqlite3_close_v2(source);
  }
}

void PreferenceStore::Close() {
  // Statements go before the connection, which cannot fully close while any remain. Finalizing or
  // closing null does nothing, so Close() may run more than once.
  for (sqlite3_stmt** statement :
       {&select_, &upsert_, &delete_, &deleteAll_, &syncFull_, &checkpoint_, &syncNormal_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

// On success select_ stays on the found row so the caller can read column 1; the caller's
// ScopedReset, declared before the call, ends it. A key stored under another kind counts as not
// found, so GetFloat on an integer key returns the default.
bool PreferenceStore::Find(std::string_view key, int kind) const {
  if (select_ == nullptr) return false;
  BindText(select_, 1, key);
  return sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_int(select_, 0) == kind;
}

void PreferenceStore::Write(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(statement);
  // The statements passed here return no rows, so DONE is the one sign of success. The first
  // failure in a run is logged and the rest stay quiet until a write succeeds: ten failures in a
  // row give one message.
  if (rc == SQLITE_DONE) {
    writeFailing_ = false;
    return;
  }
  if (writeFailing_) return;
  writeFailing_ = true;
  Log::EngineError(fmt::format("Preferences: {}{} in {} failed: {}", what,
                               key.empty() ? std::string() : fmt::format(" '{}'", key),
                               file_.string(), ErrorText(db_, rc)));
}

// The key is the primary key, so setting it replaces an earlier value of any kind.
void PreferenceStore::SetInt(std::string_view key, int value) {
  if (upsert_ == nullptr) return;
  ScopedReset reset(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, kKindInt);
  sqlite3_bind_int64(upsert_, 3, value);
  Write(upsert_, "setting", key);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  ScopedReset reset(select_);
  if (!Find(key, kKindInt) || sqlite3_column_type(select_, 1) != SQLITE_INTEGER) {
    return defaultValue;
  }
  const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
  // A stored number outside int, such as 3000000000, gives the default instead of a wrapped value.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (upsert_ == nullptr) return;
  ScopedReset reset(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, kKindFloat);
  // A double holds every float exactly, so the cast back in GetFloat returns the same number. As
  // the column has no declared type, 2.0 stays a float and is not turned into an integer.
  sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  Write(upsert_, "setting", key);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  ScopedReset reset(select_);
  if (!Find(key, kKindFloat)) return defaultValue;
  switch (sqlite3_column_type(select_, 1)) {
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(select_, 1));
    case SQLITE_NULL:  // how SQLite stores a NaN
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return defaultValue;
  }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (upsert_ == nullptr) return;
  ScopedReset reset(upsert_);
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, kKindText);
  BindText(upsert_, 3, value);
  Write(upsert_, "setting", key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string defaultValue) const {
  ScopedReset reset(select_);
  if (!Find(key, kKindText) || sqlite3_column_type(select_, 1) != SQLITE_TEXT) {
    return defaultValue;
  }
  // Pointer and byte count are used together so that text with a zero byte inside comes back
  // whole. The string is built before the ScopedReset frees the row.
  const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
  return std::string(text != nullptr ? text : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
}

bool PreferenceStore::HasKey(std::string_view key) const {
  if (select_ == nullptr) return false;
  ScopedReset reset(select_);
  BindText(select_, 1, key);
  // Any kind will do here, so HasKey can be true while a getter of another type returns its
  // default.
  return sqlite3_step(select_) == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (delete_ == nullptr) return;
  ScopedReset reset(delete_);
  BindText(delete_, 1, key);
  // Deleting a key that is not there also ends in DONE and counts as success.
  Write(delete_, "deleting", key);
}

void PreferenceStore::DeleteAll() {
  if (deleteAll_ == nullptr) return;
  ScopedReset reset(deleteAll_);
  Write(deleteAll_, "deleting every key", {});
}

// With synchronous=NORMAL a commit in WAL mode is not synced at once, so a power cut can undo the
// latest writes. The checkpoint copies them into the main file. The inner scopes reset each
// statement before the next runs, as a pending one could block the checkpoint.
void PreferenceStore::Save() {
  if (!persistent_ || checkpoint_ == nullptr) return;
  {
    ScopedReset reset(syncFull_);
    sqlite3_step(syncFull_);
  }
  {
    ScopedReset reset(checkpoint_);
    const int rc = sqlite3_step(checkpoint_);
    if (rc != SQLITE_ROW) {
      Log::EngineError(
          fmt::format("Preferences: saving {} failed: {}", file_.string(), ErrorText(db_, rc)));
    } else if (sqlite3_column_int(checkpoint_, 0) != 0) {
      // Another connection (a second copy of the game) held the log; the writes stay committed
      // and the next Save() tries again.
      Log::EngineWarning(fmt::format("Preferences: {} is busy; its log was not fully checkpointed",
                                     file_.string()));
    }
  }
  // Reached after a failed checkpoint as well, so later writes go back to the cheaper setting.
  ScopedReset reset(syncNormal_);
  sqlite3_step(syncNormal_);
}

}  // namespace ghast
