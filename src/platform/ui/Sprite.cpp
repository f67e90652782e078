#include "platform/ui/Sprite.h"

#include <map>

#include "platform/content/AssetCache.h"
#include "platform/content/PngFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/AssetLoaders.h"


namespace ghast {

Sprite::Sprite(std::filesystem::path file) : file_(std::move(file)), name_(file_.stem().string()) {}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file) {
  // Shared while any image holds it; a later load after every holder let go reads the file anew.
  static std::map<std::filesystem::path, std::weak_ptr<Sprite>> cache;
  auto& slot = cache[file];
  if (auto existing = slot.lock()) return existing;
  auto sprite = std::make_shared<Sprite>(file);
  slot = sprite;
  return sprite;
}

AssetRef<Sprite> Sprite::FromContent(World& world, std::string_view path) {
  std::string problem;
  auto sprite = AssetCache::Of(world).Load<Sprite>(path, problem);
  if (!sprite) {
    Log::EngineError("Sprite '" + std::string(path) +
                     "': " + (problem.empty() ? std::string("cannot be loaded") : problem));
    return {};
  }
  return AssetRef<Sprite>(std::string(path), std::move(sprite));
}

std::shared_ptr<Sprite> Sprite::Read(const std::filesystem::path& file, std::string& error) {
  auto sprite = std::make_shared<Sprite>(file);
  if (!sprite->TryReadHeader(error)) return nullptr;
  return sprite;
}

bool Sprite::TryReadHeader(std::string& reason) const {
  if (!headerRead_) {
    headerRead_ = true;
    valid_ = PngFile::ReadSize(file_, width_, height_, headerProblem_);
  }
  if (!valid_) reason = headerProblem_;
  return valid_;
}

void Sprite::ReadHeader() const {
  if (headerRead_) return;
  std::string reason;
  if (!TryReadHeader(reason))
    Log::EngineError("Sprite '" + file_.string() + "': cannot read the picture (" + reason + ")");
}

int Sprite::width() const {
  ReadHeader();
  return width_;
}

int Sprite::height() const {
  ReadHeader();
  return height_;
}

bool Sprite::valid() const {
  ReadHeader();
  return valid_;
}

// Image fields and dropdown options (`AssetRef<Sprite>`) load PNG files of content/ here; a file
// that is not a PNG fails the scene that names it.
[[maybe_unused]] static const bool kSpriteLoader = AssetLoaders::Register<Sprite>(
    {".png"}, [](const AssetLoadRequest& request, std::string& error) {
      auto sprite = Sprite::Read(request.file, error);
      if (!sprite) error = "not a PNG picture (" + error + ")";
      return sprite;
    });

}  // namespace ghast
