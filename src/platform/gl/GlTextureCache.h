#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace ghast {

// Textures from PNG files, decoded and uploaded on first use, kept for the window's life. A
// file that cannot be read is reported once (an engine error naming it) and draws as white.
// Rows are stored bottom first, so uv (0, 0) is the picture's lower-left corner, as OBJ files
// and UI rectangles count.
class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  GLuint Get(const std::filesystem::path& file);
  GLuint white() const { return white_; }

 private:
  GLuint white_ = 0;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace ghast
