/*
 * Manages the framebuffers behind an offscreen picture. `Ensure` builds them, or returns at once
 * when nothing has changed; drawing goes to whatever `BindForDrawing` picks, and `Resolve` must
 * run before the texture is read if multisampling is on.
 */
#include "platform/gl/GlRenderTarget.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace ghast {

GlRenderTarget::~GlRenderTarget() {
  Release();
}

void GlRenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  // Zeroed names let `Release` run again without deleting anything twice, and make `Ensure`
  // rebuild.
  fbo_ = texture_ = depthBuffer_ = msFbo_ = msColor_ = msDepth_ = 0;
}

void GlRenderTarget::Ensure(int width, int height, int samples, bool depth) {
  // The `fbo_` test forces a build on the first call, even if the requested size equals the
  // initial zeros.
  if (width == width_ && height == height_ && samples == samples_ && depth == depth_ && fbo_)
    return;
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  depth_ = depth;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  // Depth belongs to the framebuffer that is drawn into. With multisampling that is `msFbo_`,
  // which gets its own depth buffer below, and this one only receives resolved colour.
  if (depth && samples == 0) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::EngineError(fmt::format("gl: offscreen target {}x{} is incomplete", width, height));

  if (samples > 0) {
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    if (depth) {
      glGenRenderbuffers(1, &msDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                msDepth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::EngineError(
          fmt::format("gl: {}x multisampled target {}x{} is incomplete", samples, width, height));
  }
  // A rebuild leaves the window's framebuffer bound, so callers bind their target after `Ensure`,
  // not before.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
}

void GlRenderTarget::Resolve() const {
  // Without multisampling the drawing already went straight into the texture.
  if (!msFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  // Source and destination rectangles match because a multisampled blit cannot scale. Only colour
  // is copied; depth stays behind.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ghast
