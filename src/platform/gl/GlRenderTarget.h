#pragma once

#include <epoxy/gl.h>

namespace ghast {

// An offscreen picture the scene is drawn into: a colour texture with a depth buffer, and, with
// multisampling, a multisampled pair that `Resolve` folds into the texture. Remade when the
// size or sample count changes (a window resize, a quality change).
class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // `depth` false: colour only (blur buffers).
  void Ensure(int width, int height, int samples, bool depth = true);
  // Binds the buffer to draw into (the multisampled one when there is one).
  void BindForDrawing() const;
  // Makes the colour texture hold the latest drawing.
  void Resolve() const;

  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void Release();
  int width_ = 0, height_ = 0, samples_ = 0;
  bool depth_ = true;
  GLuint fbo_ = 0, texture_ = 0, depthBuffer_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
};

}  // namespace ghast
