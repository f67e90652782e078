/*
 * Checks the normal life of a preference store: values of three kinds, unusual keys, deletion,
 * saving and survival of a killed process. Most tests write through one store, close it by leaving
 * a block, and open the same file again, so the answers come from disk and not from memory. The
 * save test keeps its store open on purpose, and the last test moves the writer into a child
 * process that can be killed without any cleanup.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TemporaryFolder.h"
#include "platform/core/Log.h"

namespace ghast {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder.path() / "prefs.sqlite"; }
  // Every opening through here also checks that the store is persistent and needed no recovery, so
  // a test that reopens its file would notice damage left by the earlier session.
  std::unique_ptr<PreferenceStore> OpenStore() const {
    auto store = PreferenceStore::Open(File());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->recoveryNotice(), "");
    return store;
  }

  TemporaryFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesOfEveryKindSurviveReopening) {
  // The length is given because the text holds a zero byte: 24 bytes of JSON, with ë taking two in
  // UTF-8, then the zero and four bytes of "tail" make 29. A store that treated text as a C string
  // would lose the end.
  const std::string saveSlot = std::string("{\"slot\":1,\"name\":\"Zoë\"}\0tail", 29);
  {
    auto store = OpenStore();
    store->SetInt("COINS", 1234);
    store->SetInt("LowestInt", std::numeric_limits<int>::min());
    store->SetInt("HighestInt", std::numeric_limits<int>::max());
    store->SetFloat("LookSensitivity", 0.1f);
    store->SetFloat("NegativeZero", -0.0f);
    store->SetFloat("Infinite", std::numeric_limits<float>::infinity());
    store->SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store->SetString("Slot1", saveSlot);
    store->SetString("EmptyText", "");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("COINS"), 1234);
  EXPECT_EQ(store->GetInt("LowestInt"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("HighestInt"), std::numeric_limits<int>::max());
  // Bit for bit: a float that took a detour through text or double rounding would differ.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("LookSensitivity")),
            std::bit_cast<std::uint32_t>(0.1f));
  // Compared as bits because -0.0f == 0.0f is true, so an ordinary comparison would miss a lost
  // sign.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("NegativeZero")),
            std::bit_cast<std::uint32_t>(-0.0f));
  EXPECT_EQ(store->GetFloat("Infinite"), std::numeric_limits<float>::infinity());
  // NaN never equals itself, hence isnan. The default of 1.0f makes a missing key fail here.
  EXPECT_TRUE(std::isnan(store->GetFloat("NotANumber", 1.0f)));
  EXPECT_EQ(store->GetString("Slot1"), saveSlot);
  EXPECT_TRUE(store->HasKey("EmptyText"));
  // The default differs from the stored value, which tells an empty text apart from a key that is
  // not there.
  EXPECT_EQ(store->GetString("EmptyText", "default"), "");
}

TEST_F(PreferenceStoreTest, ReadingAnotherKindGivesTheDefault) {
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> write;
    std::function<bool(const PreferenceStore&)> readsDefault;
  };
  // Each case writes key "k" as one kind and reads it as another. The default -7 is never written,
  // so getting it back shows that the stored 5 was not converted, even where a conversion would
  // lose nothing.
  const Case cases[] = {
      {"text as int", [](auto& s) { s.SetString("k", "5"); },
       [](const auto& s) { return s.GetInt("k", -7) == -7; }},
      {"int as float", [](auto& s) { s.SetInt("k", 5); },
       [](const auto& s) { return s.GetFloat("k", -7.0f) == -7.0f; }},
      {"float as int", [](auto& s) { s.SetFloat("k", 5.0f); },
       [](const auto& s) { return s.GetInt("k", -7) == -7; }},
      {"int as text", [](auto& s) { s.SetInt("k", 5); },
       [](const auto& s) { return s.GetString("k", "none") == "none"; }},
      {"float as text", [](auto& s) { s.SetFloat("k", 5.0f); },
       [](const auto& s) { return s.GetString("k", "none") == "none"; }},
      {"text as float", [](auto& s) { s.SetString("k", "5.0"); },
       [](const auto& s) { return s.GetFloat("k", -7.0f) == -7.0f; }},
      {"int overwritten by text",
       [](auto& s) {
         // A key holds one value of one kind: the later text replaces the integer, so reading an
         // integer gives the default again.
         s.SetInt("k", 5);
         s.SetString("k", "x");
       },
       [](const auto& s) { return s.GetInt("k", -7) == -7 && s.GetString("k") == "x"; }},
      {"missing key", [](auto&) {},
       [](const auto& s) { return s.GetInt("k", -7) == -7 && s.GetFloat("k", -7.0f) == -7.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = OpenStore();
    // The cases share one file, so the value left by the previous case has to go; "missing key"
    // depends on it.
    store->DeleteAll();
    c.write(*store);
    EXPECT_TRUE(c.readsDefault(*store));
  }
}

TEST_F(PreferenceStoreTest, AwkwardKeysRoundTripAndStayDistinct) {
  // Keys are compared byte by byte: letter case, quotes, SQL wildcards, an SQL fragment, UTF-8,
  // control characters and an embedded zero must all stay as they are.
  const std::vector<std::string> keys = {
      "COINS",
      "coins",
      "Level1",
      "",
      "it's",
      "say \"hi\"",
      "100%",
      "1_0",
      "%",
      "'); DROP TABLE prefs; --",
      "Ångström",
      "ゾンビ",
      "zombie \xF0\x9F\xA7\x9F",
      "tab\tand\nnewline",
      std::string("nul\0inside", 10),
  };
  {
    auto store = OpenStore();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // The index makes each value unique, "COINS" getting 100 and "coins" 101. If two keys were
      // merged, the later write would replace the earlier one and the loop below would see the
      // wrong number.
      store->SetInt(keys[i], static_cast<int>(i) + 100);
      store->SetString(keys[i] + "/name", keys[i]);
    }
  }
  auto store = OpenStore();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Prints control characters and the zero byte in escaped form, so a failure message shows the
    // whole key.
    SCOPED_TRACE(testing::PrintToString(keys[i]));
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 100);
    EXPECT_EQ(store->GetString(keys[i] + "/name"), keys[i]);
  }
  // Wildcard-looking and prefix keys match only themselves.
  for (const char* absent : {"10%", "1%0", "1x0", "coin", "nul", "COINS "}) {
    EXPECT_FALSE(store->HasKey(absent)) << absent;
  }
  // Taken as a pattern, "%" would match every key and this would empty the store; the two keys
  // checked afterwards show that it removes only itself.
  store->DeleteKey("%");
  EXPECT_FALSE(store->HasKey("%"));
  EXPECT_TRUE(store->HasKey("100%"));
  EXPECT_TRUE(store->HasKey("1_0"));
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
  {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("GEMS"));
    store->SetInt("GEMS", 3);
    store->SetInt("HIGHSCORE", 900);
    store->SetFloat("MusicVol", 0.5f);
    EXPECT_TRUE(store->HasKey("GEMS"));
    store->DeleteKey("GEMS");
    // Deleting a key that was never written is allowed and changes nothing.
    store->DeleteKey("NeverWritten");
    EXPECT_FALSE(store->HasKey("GEMS"));
    EXPECT_EQ(store->GetInt("GEMS", 11), 11);
  }
  {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("GEMS"));
    EXPECT_EQ(store->GetInt("HIGHSCORE"), 900);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("HIGHSCORE"));
    // Written after DeleteAll in the same session: the third opening must find this key but none
    // of the older ones.
    store->SetInt("Level1", 1);
  }
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("HIGHSCORE"));
  EXPECT_FALSE(store->HasKey("MusicVol"));
  EXPECT_EQ(store->GetInt("Level1"), 1);
}

TEST_F(PreferenceStoreTest, SaveMovesEveryWriteIntoTheMainFile) {
  // Stays open for the whole test, since closing a SQLite database can move the log into the main
  // file and hide what Save does.
  auto store = OpenStore();
  for (int i = 0; i < 200; ++i) store->SetInt(fmt::format("Upgrade{}", i), i);

  // Opens a copy of the main file alone, as it would be found after a power cut that lost the
  // log, and counts the keys it holds.
  const auto keysInMainFileAlone = [&] {
    TemporaryFolder copy;
    std::filesystem::copy_file(File(), copy.path() / "prefs.sqlite");
    auto copied = PreferenceStore::Open(copy.path() / "prefs.sqlite");
    int found = 0;
    // Adds 1 for each key with its right value. The default -1 matches no index, so a missing key
    // adds 0.
    for (int i = 0; i < 200; ++i) found += copied->GetInt(fmt::format("Upgrade{}", i), -1) == i;
    return found;
  };
  // Guards the test itself: if all 200 keys were in the main file already, the check after Save
  // would prove nothing.
  ASSERT_LT(keysInMainFileAlone(), 200) << "the writes already reached the main file";
  store->Save();
  EXPECT_EQ(keysInMainFileAlone(), 200);
  store->SetInt("AfterSave", 1);
  EXPECT_EQ(store->GetInt("AfterSave"), 1);
}

TEST_F(PreferenceStoreTest, KilledWriterKeepsEveryWriteItReported) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    Log::SetEcho(false);
    auto store = PreferenceStore::Open(File());
    for (int i = 0;; ++i) {
      store->SetInt(fmt::format("Kill{}", i), i);
      store->SetInt("COINS", i);
      // Sent only after both writes returned, so a received i promises that Kill i is stored and
      // that COINS reached at least i. _exit leaves at once, without running the test framework's
      // cleanup in the child.
      if (write(channel[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
  }
  // The parent must give up its own write end, or the draining loop below would never see the end
  // of the pipe and would wait forever.
  close(channel[1]);
  int last = -1;
  int reported = 0;
  // Lets the child report up to at least 2000 before it is killed in the middle of its work.
  while (last < 2000 && read(channel[0], &reported, sizeof reported) == sizeof reported) {
    last = reported;
  }
  // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to save or close.
  kill(child, SIGKILL);
  // Reports already in the pipe were made after their writes returned: they count too.
  while (read(channel[0], &reported, sizeof reported) == sizeof reported) last = reported;
  close(channel[0]);
  int status = 0;
  // Waits until the child is gone, so the store opened below has the file to itself.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";
  ASSERT_GE(last, 2000);

  auto store = OpenStore();
  int missing = 0;
  // Indexes start at 0 and include the last one reported, which makes last + 1 keys to check.
  for (int i = 0; i <= last; ++i) missing += store->GetInt(fmt::format("Kill{}", i), -1) != i;
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
  // May be larger than the last report: the child can be killed after writing COINS and before
  // sending that number.
  EXPECT_GE(store->GetInt("COINS"), last);
}

}  // namespace
}  // namespace ghast
