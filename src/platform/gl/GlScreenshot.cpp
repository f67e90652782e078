/*
 * Copies the window's back buffer into memory, turns its rows over and passes pixels on to the PNG
 * writer; the read needs the window's GL context to be current, the write does not.
 */
#include "platform/gl/GlScreenshot.h"

#include <cstring>

#include <epoxy/gl.h>

#include "platform/content/PngFile.h"

namespace ghast {

std::vector<std::uint8_t> GlScreenshot::ReadBackBuffer(int width, int height) {
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // glReadPixels delivers the bottom row first, so output row y comes from row height - 1 - y: at
  // height 3, row 0 is taken from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  return topDown;
}

bool GlScreenshot::WritePng(const std::filesystem::path& file, int width, int height,
                            const std::vector<std::uint8_t>& rgba, std::string& error) {
  std::string reason;
  if (PngFile::Write(file, width, height, rgba, reason)) return true;
  error = "screenshot " + file.string() + ": " + reason;
  return false;
}

}  // namespace ghast
