#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ghast {

// PNG pictures, the one format the host reads and writes for images: UI sprites, textures of
// the drawing, screenshots. Pixels are 8-bit RGBA, the top row first.
namespace PngFile {

// Only the header: false with `reason` set when the file is missing or not a PNG.
bool ReadSize(const std::filesystem::path& file, int& width, int& height, std::string& reason);
bool Read(const std::filesystem::path& file, int& width, int& height,
          std::vector<std::uint8_t>& rgba, std::string& reason);
// Creates the parent folders. False with `reason` set when `rgba` is not width x height pixels
// or the file cannot be written.
bool Write(const std::filesystem::path& file, int width, int height,
           const std::vector<std::uint8_t>& rgba, std::string& reason);

}  // namespace PngFile
}  // namespace ghast
