#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

class World;

// A picture for UI images: a PNG file of the content folder. Headless runs never decode the
// pixels, only the size in the file's header. Image fields (`AssetRef<Sprite>`) load through
// the world's asset cache, so one Sprite per file is shared by every image that shows it.
class Sprite {
 public:
  // The sprite of a file (path as given), for pictures outside content/. Never null; a file that
  // cannot be read is reported (an engine error naming the file) when its size is first asked
  // for, and reads as 0 x 0.
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& file);
  // The sprite of a content path ("ui/button.png") through the world's asset cache, as an image
  // field would load it. Empty, with an engine error naming the path, when it cannot be loaded.
  static AssetRef<Sprite> FromContent(World& world, std::string_view path);
  // Reads the header now: null with `error` set when the file is not a PNG (the asset loader).
  static std::shared_ptr<Sprite> Read(const std::filesystem::path& file, std::string& error);

  explicit Sprite(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }
  // The file name without its extension.
  const std::string& name() const { return name_; }
  int width() const;
  int height() const;
  Vector2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // False when the file is missing or is not an image.
  bool valid() const;

  // For sliced images: the unstretched margins in pixels (left, bottom, right, top).
  Vector4 border{0.0f};
  float pixelsPerUnit = 100.0f;

 private:
  void ReadHeader() const;
  // Reads the header once; false with `reason` set when the file is not a picture.
  bool TryReadHeader(std::string& reason) const;

  std::filesystem::path file_;
  std::string name_;
  mutable bool headerRead_ = false;
  mutable bool valid_ = false;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable std::string headerProblem_;
};

}  // namespace ghast
