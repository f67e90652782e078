/*
 * Builds small content folders on disk, runs ContentChecker::CheckAll over them and compares the
 * errors and the file count it reports. WriteValidContent lays down a folder that passes; a test
 * then writes over its files or adds others before the check, so each expected error comes from
 * what that test wrote. Errors are compared as text, in the order of the report.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ContentTestTypes.h"
#include "platform/content/ContentChecker.h"

namespace ghast::testing {
namespace {

// Keeps the report's order, which the fault test relies on when it compares line by line.
std::vector<std::string> Lines(const ContentChecker::Report& report) {
  std::vector<std::string> out;
  for (const ContentError& e : report.errors) out.push_back(e.ToString());
  return out;
}

// A folder with one valid file of every built-in kind.
void WriteValidContent(const ContentFolder& content) {
  content.Write("scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/Level.json"}]})");
  // The Gadget refers to both the data asset and the template, so a fault in either also shows up
  // at this scene's fields.
  content.Write("scenes/Level.json", R"({"objects": [{"id": 1, "components": [
      {"type": "Gadget", "fields": {"settings": "data/Tuning.json", "spawn": "templates/Bolt.json"}}]}]})");
  content.Write("templates/Bolt.json", R"({"objects": [{"id": 1, "name": "Bolt"}]})");
  content.Write("resources/Fader.json", R"({"objects": [{"id": 1, "name": "Fader"}]})");
  content.Write("data/Tuning.json", R"({"type": "Settings", "fields": {"value": 1}})");
  content.Write("sounds/readme.txt", "not content the checker knows");
}

TEST(ContentChecker, AValidFolderPasses) {
  ContentFolder content;
  WriteValidContent(content);
  const auto report = ContentChecker::CheckAll(content.root());
  EXPECT_TRUE(report.ok()) << ::testing::PrintToString(Lines(report));
  // Six files are written, but sounds/readme.txt is not counted.
  EXPECT_EQ(report.filesChecked, 5u);
}

// Every fault of every file is listed (not only the first), each with file and JSON path.
TEST(ContentChecker, ReportsEveryFaultWithFileAndPath) {
  ContentFolder content;
  WriteValidContent(content);
  content.Write("scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/Level.json"},
                                              {"name": "Level", "file": "scenes/Level.json"},
                                              {"name": "Gone", "file": "scenes/Gone.json"}]})");
  // Neither object has a parent, so the template has two roots; the scene that spawns it then
  // fails too.
  content.Write("templates/Bolt.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
  // Two faults in one file: a boolean for a float field, and a name that is not registered. Both
  // must be listed.
  content.Write("data/Tuning.json", R"({"type": "Settings", "fields": {"value": true, "nxt": 1}})");
  content.Write(
      "resources/Fader.json",
      R"({"objects": [{"id": 1, "components": [{"type": "Gadget", "fields": {"onPoke": [{"target": 1, "method": "Fade"}]}}]}]})");
  content.Write("animators/Broken.json", "{\"states\": [");
  const auto report = ContentChecker::CheckAll(content.root());
  EXPECT_FALSE(report.ok());
  const auto lines = Lines(report);
  // The order counts, since entry i is compared with line i: files go by path, with the scenes
  // folder ahead of scenes.json. The damaged template and data asset each appear twice, under
  // their own file and at the scene field that refers to them.
  const std::vector<std::string> expected = {
      "animators/Broken.json: /: malformed JSON",
      "data/Tuning.json: /fields/value: expected a number, found true/false",
      "data/Tuning.json: /fields/nxt: unknown field 'nxt' of Settings",
      "resources/Fader.json: /objects/0/components/0/fields/onPoke/0/method: unknown method 'Fade' "
      "on SceneObject",
      "scenes/Level.json: /objects/0/components/0/fields/settings: data asset 'data/Tuning.json' "
      "is invalid",
      "scenes/Level.json: /objects/0/components/0/fields/spawn: asset 'templates/Bolt.json' could "
      "not be loaded",
      "scenes.json: /scenes/1/name: scene name 'Level' is used twice",
      "scenes.json: /scenes/2/file: asset 'scenes/Gone.json' does not exist in content/",
      "templates/Bolt.json: /objects: a template has exactly one object without a parent, found 2",
  };
  // Stops the test on a different count; the loop would otherwise index past the end of a shorter
  // list.
  ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  // rfind from position 0 is a prefix test, so a line may go on with details such as the parser's
  // own message.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
}

TEST(ContentChecker, AreasAddRulesForTheirOwnFormats) {
  ContentFolder content;
  WriteValidContent(content);
  content.Write("widgets/a.widget", "x");
  content.Write("widgets/b.widget", "ok");
  // Static, so that repeating the test in one process adds the rule only once.
  static const bool kRule = ContentChecker::AddRule("*.widget", [](const ContentCheck& check) {
    std::ifstream in(check.file);
    std::string text;
    in >> text;
    // The empty path stands for the whole file and is printed as "/" in the error line.
    if (text != "ok") check.Fail("", "a widget file says ok");
  });
  (void)kRule;
  const auto report = ContentChecker::CheckAll(content.root());
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors[0].ToString(), "widgets/a.widget: /: a widget file says ok");
  // The five valid files plus both widgets: a file that fails its rule is counted as well.
  EXPECT_EQ(report.filesChecked, 7u);
}

}  // namespace
}  // namespace ghast::testing
