#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ghast {

// A font file of the content folder (TrueType) that texts are drawn with. Headless runs never
// read it; the renderer rasterises it on first use.
class Font {
 public:
  explicit Font(std::filesystem::path file)
      : file_(std::move(file)), name_(file_.stem().string()) {}

  const std::filesystem::path& file() const { return file_; }
  const std::string& name() const { return name_; }

 private:
  std::filesystem::path file_;
  std::string name_;
};

}  // namespace ghast
