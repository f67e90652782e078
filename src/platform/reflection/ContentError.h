#pragma once

#include <string>

namespace ghast {

// One fault found in a content file: the file (relative to content/ where it can be), the JSON
// pointer of the offending value ("/objects/3/components/0/fields/speed") and what is wrong.
struct ContentError {
  std::string file;
  std::string path;
  std::string problem;

  // "scenes/Level1.json: /objects/3/name: expected text, found a number"
  std::string ToString() const {
    return file + ": " + (path.empty() ? std::string("/") : path) + ": " + problem;
  }
};

}  // namespace ghast
