#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/gl/FontFace.h"
#include "platform/gl/GlDynamicMesh.h"
#include "platform/gl/GlShader.h"

namespace ghast {

class Canvas;
class GlTextureCache;
class Image;
class Text;
class Transform;
class World;

// Draws every canvas over the 3D view, last in the frame: canvases by sorting order (equal
// orders keep the order they are found in), and inside a canvas each element in sibling order,
// parents before children, so later siblings cover earlier ones (the same order the event
// system hit-tests in). Images and texts draw with `DrawColor()`, which already carries the
// canvas groups' alpha. Consecutive elements with the same texture share one draw call.
class GlUiDrawer {
 public:
  GlUiDrawer(World& world, GlTextureCache& textures, GlDynamicMesh& mesh);
  ~GlUiDrawer();
  GlUiDrawer(const GlUiDrawer&) = delete;
  GlUiDrawer& operator=(const GlUiDrawer&) = delete;

  // Into the framebuffer bound now, `width` x `height` pixels.
  void Draw(int width, int height);
  int drawCalls() const { return drawCalls_; }

 private:
  struct BakedFont {
    std::unique_ptr<FontFace> face;
    GLuint texture = 0;
  };

  void DrawTree(const Transform& t, const Canvas& canvas);
  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void Add(GLuint texture, bool coverage, const DynamicVertex* v, std::size_t count);
  void Flush();
  const BakedFont* FontFor(const Text& text, int pixelHeight);

  World& world_;
  GlTextureCache& textures_;
  GlDynamicMesh& mesh_;
  GlShader shader_;
  std::vector<DynamicVertex> batch_;
  GLuint batchTexture_ = 0;
  bool batchCoverage_ = false;
  int drawCalls_ = 0;
  std::map<std::pair<std::string, int>, BakedFont> fonts_;
  std::set<std::string> failedFonts_;
};

}  // namespace ghast
