/*
 * Maps a PNG's path to a GL texture, decoding and uploading it on the first request and answering
 * later ones from the map. A failed read stores the shared white texture under that path, which is
 * what keeps the file from being retried or logged again. Construction, uploads and destruction
 * all need the GL context to be current.
 */
#include "platform/gl/GlTextureCache.h"

#include <cstring>
#include <vector>

#include <fmt/format.h>


#include "platform/content/PngFile.h"
#include "platform/core/Log.h"

namespace ghast {

GlTextureCache::GlTextureCache() {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // The default minifying filter expects mipmaps, and with its single level this texture would
  // count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  // Several failed paths may share white_, so it is skipped here and deleted once afterwards.
  for (auto& [file, id] : textures_)
    if (id != white_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const std::filesystem::path& file) {
  // The key is the path's text as given, so two spellings of one file are uploaded separately.
  const std::string key = file.string();
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  std::string reason;
  if (!PngFile::Read(file, w, h, pixels, reason)) {
    Log::EngineError(fmt::format("gl: texture {} cannot be read: {}", key, reason));
    textures_.emplace(key, white_);
    return white_;
  }
  // GL's rows run bottom up.
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(h - 1 - y) * row,
                pixels.data() + static_cast<std::size_t>(y) * row, row);
  GLuint id = 0;
  glGenTextures(1, &id);
  // This replaces the texture bound on the active unit; GlUiDrawer::Flush therefore binds its own
  // again just before drawing.
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_.emplace(key, id);
  return id;
}

}  // namespace ghast
