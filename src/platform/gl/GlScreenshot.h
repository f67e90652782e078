#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ghast {

// The picture of the window's back buffer as a PNG. Called after a frame is drawn and before
// the buffers are swapped, so it holds exactly that frame.
class GlScreenshot {
 public:
  // RGBA rows, top row first (as image files store them).
  static std::vector<std::uint8_t> ReadBackBuffer(int width, int height);
  // False with `error` set when the file cannot be written.
  static bool WritePng(const std::filesystem::path& file, int width, int height,
                       const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace ghast
