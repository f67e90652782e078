#include "platform/ui/Sprite.h"

#include <cstdlib>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/World.h"

// Only the header reader is used here; the functions stay private to this file so that another
// part of the host may build stb_image for itself.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ghast {

Sprite::Sprite(std::filesystem::path file) : file_(std::move(file)), name_(file_.stem().string()) {}

std::shared_ptr<const Sprite> Sprite::Load(const std::filesystem::path& file) {
  // Shared while any image holds it; a later load after every holder let go reads the file anew.
  static std::map<std::filesystem::path, std::weak_ptr<const Sprite>> cache;
  auto& slot = cache[file];
  if (auto existing = slot.lock()) return existing;
  auto sprite = std::make_shared<const Sprite>(file);
  slot = sprite;
  return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromContent(const World& world, std::string_view path) {
  std::filesystem::path root = world.options().contentDirectory;
  if (root.empty()) {
    const char* env = std::getenv("GHAST_CONTENT_DIR");
    root = env && *env ? std::filesystem::path(env) : std::filesystem::path("content");
  }
  return Load(root / std::filesystem::path(path));
}

void Sprite::ReadHeader() const {
  if (headerRead_) return;
  headerRead_ = true;
  int channels = 0;
  valid_ = stbi_info(file_.string().c_str(), &width_, &height_, &channels) != 0;
  if (!valid_) {
    width_ = height_ = 0;
    const char* reason = stbi_failure_reason();
    Log::EngineError("Sprite '" + file_.string() + "': cannot read the picture (" +
                     (std::filesystem::exists(file_) ? std::string(reason ? reason : "not a PNG")
                                                     : std::string("no such file")) +
                     ")");
  }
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

}  // namespace ghast
