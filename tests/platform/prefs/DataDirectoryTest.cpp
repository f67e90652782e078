/*
 * Checks which folder the preferences go to by default and what the file inside it is called. Two
 * tests first put HOME and XDG_DATA_HOME into a known state through scoped overrides, then ask for
 * the folder; the environment belongs to the whole process, so each override has to be undone
 * before the next case or test runs.
 */
#include "platform/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ghast {
namespace {

// Sets an environment variable for one case and puts the old value back afterwards.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the text getenv points to may change once setenv or unsetenv
    // runs.
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~EnvironmentOverride() { Apply(old_); }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    // An empty string and no value differ here: "" leaves the variable set but empty, while
    // nullopt removes it.
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/ghast"},
      {std::nullopt, "/home/player/.local/share/ghast"},
      {"", "/home/player/.local/share/ghast"},
      {"relative/data", "/home/player/.local/share/ghast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome.value_or("<unset>"));
    EnvironmentOverride home("HOME", "/home/player");
    // Declared inside the loop, so both variables are restored before the next case starts.
    EnvironmentOverride xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
  }
}

TEST(DataDirectoryTest, WithoutHomeStillGivesAnAbsoluteFolder) {
  EnvironmentOverride home("HOME", std::nullopt);
  EnvironmentOverride xdg("XDG_DATA_HOME", std::nullopt);
  const std::filesystem::path folder = DefaultDataDirectory();
  EXPECT_EQ(folder.filename(), "ghast");
  EXPECT_TRUE(folder.is_absolute()) << folder;
}

TEST(DataDirectoryTest, StoreFileSitsInTheDataFolder) {
  EXPECT_EQ(PreferenceFileIn("/data/ghast"), std::filesystem::path("/data/ghast/prefs.sqlite"));
}

}  // namespace
}  // namespace ghast
