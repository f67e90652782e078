/*
 * Opens the store on damaged, foreign, empty or unreachable files and checks what becomes of the
 * data. A file that cannot be used is moved aside and replaced by a fresh persistent store, an
 * empty one is used in place, and a place that cannot be written gives an in-memory store that
 * leaves the disk as it was. The tests prepare the disk, open the store, then compare its state,
 * the captured log and the bytes on disk. Where a store's lifetime matters, a block or a reset
 * closes it before the file is looked at again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TemporaryFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace ghast {
namespace {

namespace fs = std::filesystem;

// Returns void because the ASSERT macros leave the function with a plain return; they end this
// helper, not the test that called it.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The files in `folder` whose names contain `fragment`.
std::vector<fs::path> FilesNamed(const fs::path& folder, std::string_view fragment) {
  std::vector<fs::path> found;
  // Looks at direct entries only, without going into subfolders.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(fragment) != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Each test gets its own folder and log capture, but the cases looped over inside one test share
// them, so those loops empty both by hand.
class PreferenceStoreRecoveryTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder.path() / "prefs.sqlite"; }

  // A real store holding enough keys to span many pages, closed so that all of it sits in the
  // main file.
  void WriteFullStore() const {
    auto store = PreferenceStore::Open(File());
    // 300 values of 200 bytes make about 60,000 bytes of text, far beyond the 8192 that the damage
    // cases ask for. The store closes when this function returns.
    for (int i = 0; i < 300; ++i) store->SetString(fmt::format("Slot{}", i), std::string(200, 'x'));
  }

  TemporaryFolder folder;
  LogCapture log;
};

TEST_F(PreferenceStoreRecoveryTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void()> makeFile;
  };
  // The lambdas only describe the damage; each runs later in the loop, once the folder has been
  // emptied for its case.
  const Case cases[] = {
      {"garbage bytes",
       [&] {
         std::string text;
         while (text.size() < 4096) text += "these are not the droids you are looking for. ";
         TemporaryFolder::WriteBytes(File(), text);
       }},
      {"database header followed by garbage",
       [&] {
         // The explicit length 16 keeps the zero byte that ends the header; without it the string
         // would stop after 15 characters. With 4080 filler bytes the file comes to 4096.
         TemporaryFolder::WriteBytes(
             File(), std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
       }},
      {"truncated store",
       [&] {
         WriteFullStore();
         const std::string bytes = TemporaryFolder::ReadBytes(File());
         ASSERT_GT(bytes.size(), 8192u);
         // Half of more than 8192 bytes is at least 4096, so the database header survives and only
         // the tail is lost.
         TemporaryFolder::WriteBytes(File(), bytes.substr(0, bytes.size() / 2));
       }},
      // Opens and answers simple queries fine; only reading every page finds the damage.
      {"page in the middle overwritten",
       [&] {
         WriteFullStore();
         std::string bytes = TemporaryFolder::ReadBytes(File());
         ASSERT_GT(bytes.size(), 8192u);
         // The size check keeps the overwritten range inside the file: at 8193 bytes it would run
         // from 4096 up to 8192. The length stays the same and the first 4096 bytes are untouched.
         bytes.replace(bytes.size() / 2, 4096, std::string(4096, '\xff'));
         TemporaryFolder::WriteBytes(File(), bytes);
       }},
      {"database of some other program",
       [&] { RunSql(File(), "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
      {"prefs table with other columns",
       [&] { RunSql(File(), "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB);"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the store and the moved-aside file of the previous case, which would otherwise
    // still lie in the folder.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    c.makeFile();
    // Read before the store opens, since afterwards these bytes are expected under another name.
    const std::string original = TemporaryFolder::ReadBytes(File());
    // Building the damaged file may itself open a store, so messages from that step are dropped
    // before counting.
    log.Clear();

    {
      auto store = PreferenceStore::Open(File());
      EXPECT_TRUE(store->isPersistent());
      EXPECT_NE(store->recoveryNotice(), "");
      const fs::path aside = store->movedAsidePath();
      EXPECT_NE(aside.filename().string().find("prefs.sqlite.corrupt-"), std::string::npos);
      EXPECT_EQ(TemporaryFolder::ReadBytes(aside), original);
      // An ASSERT, because the next line takes element 0 and needs it to exist.
      ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
      const std::string warning = log.Texts(LogLevel::Warning)[0];
      EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
      EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
      // Two of the damaged files were made from a store that held Slot0; the replacement starts
      // empty instead of salvaging keys.
      EXPECT_FALSE(store->HasKey("Slot0"));
      // Written into the replacement and read back after the block has closed it, which shows that
      // the new file is a working store.
      store->SetInt("COINS", 5);
    }
    log.Clear();
    auto reopened = PreferenceStore::Open(File());
    EXPECT_EQ(reopened->recoveryNotice(), "");
    EXPECT_EQ(reopened->GetInt("COINS"), 5);
    // The second opening must be silent: recovery happens once, and the fresh file gives no
    // further cause for a warning.
    EXPECT_TRUE(log.entries().empty());
  }
}

TEST_F(PreferenceStoreRecoveryTest, LogFilesMoveAsideWithTheirDatabase) {
  // SQLite keeps its write-ahead log and shared memory beside the database under the same name
  // plus -wal and -shm. The main file is garbage here, so all three have to move as a set.
  TemporaryFolder::WriteBytes(File(), std::string(4096, '#'));
  TemporaryFolder::WriteBytes(folder.path() / "prefs.sqlite-wal", "old log bytes");
  TemporaryFolder::WriteBytes(folder.path() / "prefs.sqlite-shm", "old shared memory");

  auto store = PreferenceStore::Open(File());
  const fs::path aside = store->movedAsidePath();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(TemporaryFolder::ReadBytes(aside.string() + "-wal"), "old log bytes");
  // The shared-memory file is an index SQLite rebuilds from the log whenever it opens one; it
  // holds nothing of its own, so only its moving along matters.
  EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
  // A new log may exist by now, but it must not be the old one, which belongs to the database that
  // was moved. A missing file reads as an empty string and passes too.
  EXPECT_NE(TemporaryFolder::ReadBytes(folder.path() / "prefs.sqlite-wal"), "old log bytes");
  store->SetInt("COINS", 1);
  EXPECT_EQ(store->GetInt("COINS"), 1);
}

TEST_F(PreferenceStoreRecoveryTest, SecondRecoveryInTheSameSecondKeepsTheFirstFile) {
  TemporaryFolder::WriteBytes(File(), std::string(4096, 'A'));
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // the next line writes over it. The path is copied out first.
  fs::path first = PreferenceStore::Open(File())->movedAsidePath();
  TemporaryFolder::WriteBytes(File(), std::string(4096, 'B'));
  // Both recoveries run back to back and so usually fall within one second, where a name built
  // from the time alone would repeat and the second file could replace the first.
  fs::path second = PreferenceStore::Open(File())->movedAsidePath();

  EXPECT_NE(first, second);
  EXPECT_EQ(TemporaryFolder::ReadBytes(first), std::string(4096, 'A'));
  EXPECT_EQ(TemporaryFolder::ReadBytes(second), std::string(4096, 'B'));
}

// SQLite takes a zero-length file as an empty database; it holds nothing to keep, so it is used
// in place with a warning rather than moved aside.
TEST_F(PreferenceStoreRecoveryTest, EmptyFileBecomesAFreshStoreInPlace) {
  TemporaryFolder::WriteBytes(File(), "");
  {
    auto store = PreferenceStore::Open(File());
    EXPECT_TRUE(store->isPersistent());
    // The notice stays empty because no data was set aside; the log alone mentions the empty file.
    EXPECT_EQ(store->recoveryNotice(), "");
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_TRUE(log.ContainsText("was empty"));
    EXPECT_TRUE(log.ContainsText(File().string()));
    store->SetInt("HIGHSCORE", 77);
  }
  EXPECT_TRUE(FilesNamed(folder.path(), "corrupt").empty());
  EXPECT_EQ(PreferenceStore::Open(File())->GetInt("HIGHSCORE"), 77);
}

TEST_F(PreferenceStoreRecoveryTest, UnusablePlaceGivesAnInMemoryStoreAndTouchesNothing) {
  struct Case {
    const char* name;
    std::function<fs::path()> prepare;  // returns the file to open
  };
  const Case cases[] = {
      {"folder where the file should be",
       [&] {
         fs::create_directories(File());
         // A file inside the folder makes any attempt to delete or replace that folder show up in
         // the snapshot.
         TemporaryFolder::WriteBytes(File() / "keep.txt", "player notes");
         return File();
       }},
      // Works even as root, who ignores permissions: nothing can be created below a file.
      {"data folder path runs through a regular file",
       [&] {
         TemporaryFolder::WriteBytes(folder.path() / "ghast", "a file, not a folder");
         return folder.path() / "ghast" / "prefs.sqlite";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    const fs::path file = c.prepare();
    // Taken after the obstacle is in place and before the store opens, so any difference comes
    // from the store.
    const auto before = folder.Snapshot();
    log.Clear();

    auto store = PreferenceStore::Open(file);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_NE(store->recoveryNotice(), "");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find(file.string()), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    // Reads and writes still work for the session although nothing can reach the disk.
    store->SetInt("COINS", 9);
    EXPECT_EQ(store->GetInt("COINS"), 9);
    store->Save();
    // Closed before the comparison, so that anything written during shutdown would be noticed as
    // well.
    store.reset();
    EXPECT_EQ(folder.Snapshot(), before);
  }
}

TEST_F(PreferenceStoreRecoveryTest, ReadOnlyFolderKeepsTheFileAndShowsItsValues) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders regardless";
  {
    // Fills the store while the folder is still writable and closes it with the block, leaving
    // finished data for the read-only opening.
    auto store = PreferenceStore::Open(File());
    store->SetInt("COINS", 50);
    store->SetString("Slot1", "{\"wave\":4}");
  }
  // 0555 leaves reading and entering but takes away writing, so no file can be created, renamed or
  // deleted in the folder. The database file keeps its own permissions.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  const auto before = folder.Snapshot();

  auto store = PreferenceStore::Open(File());
  EXPECT_FALSE(store->isPersistent());
  EXPECT_NE(store->recoveryNotice(), "");
  EXPECT_TRUE(log.ContainsText(File().string()));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // The store counts as not persistent, yet it shows what the file holds; later changes live in
  // memory only.
  EXPECT_EQ(store->GetInt("COINS"), 50);
  EXPECT_EQ(store->GetString("Slot1"), "{\"wave\":4}");
  store->SetInt("COINS", 51);
  EXPECT_EQ(store->GetInt("COINS"), 51);
  store->Save();
  store.reset();
  EXPECT_EQ(folder.Snapshot(), before);
}

}  // namespace
}  // namespace ghast
