/*
 * Runs a matching rule over every file found below the content folder and gathers the faults in
 * one report. Rules are kept in a shared table that is filled during static initialization and
 * looked up by relative name. CheckAll builds a headless scratch world, lets each rule append
 * straight to the report's error list, and shuts the world down at the end. The scene and template
 * rules go through an ObjectFileReader and a temporary scene.
 */
#include "platform/content/ContentChecker.h"

#include <algorithm>
#include <map>

#include "platform/content/AssetCache.h"
#include "platform/content/ContentDirectory.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/content/SceneList.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {
namespace fs = std::filesystem;

namespace {

// The table is a function-local static because rules are added by static initializers in several
// source files, whose order is not fixed; the first call creates it.
std::map<std::string, ContentChecker::Rule>& Rules() {
  static std::map<std::string, ContentChecker::Rule> rules;
  return rules;
}

const ContentChecker::Rule* RuleFor(const std::string& name) {
  const auto& rules = Rules();
  if (auto it = rules.find(name); it != rules.end()) return &it->second;
  // The deepest folder first.
  const ContentChecker::Rule* best = nullptr;
  // The longest matching folder wins: for "data/ui/a.json", "data/ui/" (8 characters) beats
  // "data/" (5). Starting from 0 also skips an empty pattern before back() is called on it.
  std::size_t bestLength = 0;
  for (const auto& [pattern, rule] : rules)
    if (pattern.size() > bestLength && pattern.back() == '/' && name.rfind(pattern, 0) == 0) {
      best = &rule;
      bestLength = pattern.size();
    }
  if (best) return best;
  const std::string ext = fs::path(name).extension().string();
  // Extensions compare with their case, so "*.wav" does not cover "A.WAV". A file without an
  // extension never gets this far as a match.
  if (auto it = rules.find("*" + ext); !ext.empty() && it != rules.end()) return &it->second;
  return nullptr;
}

// Reads the objects of a file (once `prepared`) into the scratch world's scene without running
// anything, then throws them away; the reader's faults join the check's.
void ReadObjects(const ContentCheck& check, ObjectFileReader& reader, bool prepared) {
  // When preparation failed there is nothing to read, but the reader's errors must still be copied
  // below. Each file gets its own scene, unloaded afterwards, so objects do not pile up in the
  // scratch world.
  if (prepared) {
    Scene& scene = check.world.CreateScene("check");
    reader.ReadAll(scene);
    reader.Abandon();
    check.world.UnloadScene(scene);
  }
  check.errors.insert(check.errors.end(), reader.errors().begin(), reader.errors().end());
}

// The lambda runs while this constant is initialized, which is its whole purpose; the value itself
// is not read.
[[maybe_unused]] const bool kBuiltInRules = [] {
  ContentChecker::AddRule("scenes.json", &ContentChecker::CheckSceneList);
  ContentChecker::AddRule("scenes/", &ContentChecker::CheckSceneFile);
  ContentChecker::AddRule("templates/", &ContentChecker::CheckTemplateFile);
  ContentChecker::AddRule("resources/", &ContentChecker::CheckTemplateFile);
  ContentChecker::AddRule("data/", &ContentChecker::CheckDataAssetFile);
  return true;
}();

}  // namespace

bool ContentChecker::AddRule(std::string pattern, Rule rule) {
  // Adding a pattern a second time replaces its earlier rule.
  Rules()[std::move(pattern)] = std::move(rule);
  return true;
}

// Scenes are read from their text, as the scene manager reads them.
void ContentChecker::CheckSceneFile(const ContentCheck& check) {
  auto text = JsonFile::ReadText(check.file, check.name, check.errors);
  if (!text) return;
  ObjectFileReader reader(check.world, check.name);
  ReadObjects(check, reader, reader.PrepareText(*text));
}

void ContentChecker::CheckTemplateFile(const ContentCheck& check) {
  auto document = JsonFile::Read(check.file, check.name, check.errors);
  if (!document) return;
  // `errors` already holds the faults of earlier files, so only growth shows a fault in this one:
  // 3 before and 3 after means the template parsed. Stopping on growth keeps the object reader
  // from working on a malformed template.
  const std::size_t before = check.errors.size();
  Template::FromJson(*document, check.name, check.errors);
  if (check.errors.size() != before) return;
  ObjectFileReader reader(check.world, check.name);
  ReadObjects(check, reader, reader.Prepare(*document));
}

void ContentChecker::CheckDataAssetFile(const ContentCheck& check) {
  AssetCache::ReadDataAssetFile(check.world, check.file, check.name, check.errors);
}

void ContentChecker::CheckSceneList(const ContentCheck& check) {
  auto document = JsonFile::Read(check.file, check.name, check.errors);
  if (document)
    SceneList::FromJson(*document, ContentDirectory::Root(check.world), check.name, check.errors);
}

ContentChecker::Report ContentChecker::CheckAll(const fs::path& root) {
  Report report;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    report.errors.push_back({root.generic_string(), "", "the content folder does not exist"});
    return report;
  }
  // Faults of referenced assets also reach the log; the report already names them.
  const bool echo = Log::echo();
  // Echo stays off until the scratch world has been destroyed at the end of the block below, so
  // messages from its shutdown are muted too.
  Log::SetEcho(false);
  {
    WorldOptions options;
    options.contentDirectory = root;
    options.headless = true;
    World scratch(options);
    LogCapture quiet;

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    // A missing file never reaches the loop below, so its rule could not report it.
    if (!fs::exists(root / "scenes.json", ec))
      report.errors.push_back({"scenes.json", "", "the scene list is missing"});

    for (const fs::path& file : files) {
      const std::string name = ContentDirectory::Relative(root, file);
      ContentCheck check{scratch, file, name, report.errors};
      if (const Rule* rule = RuleFor(name)) {
        (*rule)(check);
        ++report.filesChecked;
      } else if (file.extension() == ".json") {
        // The parsed document is dropped, since only syntax faults matter here. Files that have no
        // rule and are not .json are skipped and not counted.
        JsonFile::Read(file, name, report.errors);
        ++report.filesChecked;
      }
    }
    scratch.Shutdown();
  }
  Log::SetEcho(echo);
  return report;
}

}  // namespace ghast
