#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflection/ContentError.h"

namespace ghast {

class World;

// `ghast --check-content`: every file under content/ checked by the rule for its kind. Built in:
// scenes.json, scenes/ (scene files), templates/ and resources/ (templates), data/ (data
// assets); every other .json file must at least parse. Other areas add rules for their own
// formats, once, in their .cpp:
//
//   static const bool kLayersRule = ghast::ContentChecker::AddRule(
//       "layers.json", [](const ghast::ContentCheck& check) { ... check.Fail("/layers/3", "...");
//       });
//
// A pattern is a folder ("animators/"), an extension ("*.wav") or a file name ("input.json");
// the most specific one applies (file name, then folder, then extension).
struct ContentCheck {
  World& world;  // a scratch world on the content folder: nothing is ever created or enabled in it
  std::filesystem::path file;
  std::string name;  // the path inside content/, e.g. "scenes/Boot.json"
  std::vector<ContentError>& errors;
  void Fail(std::string path, std::string problem) const {
    errors.push_back({name, std::move(path), std::move(problem)});
  }
};

class ContentChecker {
 public:
  using Rule = std::function<void(const ContentCheck& check)>;
  static bool AddRule(std::string pattern, Rule rule);

  struct Report {
    std::size_t filesChecked = 0;
    std::vector<ContentError> errors;
    bool ok() const { return errors.empty(); }
  };
  // Checks every file under `root` (sorted by path, so the report reads the same every time).
  static Report CheckAll(const std::filesystem::path& root);

  // The built-in checks, also for tests and the fuzz target.
  static void CheckSceneFile(const ContentCheck& check);
  static void CheckTemplateFile(const ContentCheck& check);
  static void CheckDataAssetFile(const ContentCheck& check);
  static void CheckSceneList(const ContentCheck& check);
};

}  // namespace ghast
