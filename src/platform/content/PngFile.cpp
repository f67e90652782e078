/*
 * Reads and writes PNG files through the stb libraries, whose implementations are compiled into
 * this translation unit with static linkage. Pixels pass through as tightly packed RGBA bytes in
 * the caller's vector. A failed call returns false and puts a short text in the reason, which the
 * two reading functions get from Why.
 */
#include "platform/content/PngFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ghast::PngFile {
namespace {

// Call it right after a failed stb read, since stb only keeps the reason of its latest failure.
// The file's existence is checked first to give a plainer message than stb's.
std::string Why(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return "no such file";
  const char* why = stbi_failure_reason();
  return why ? why : "not a PNG";
}

}  // namespace

bool ReadSize(const std::filesystem::path& file, int& width, int& height, std::string& reason) {
  int channels = 0;
  if (stbi_info(file.string().c_str(), &width, &height, &channels)) return true;
  width = height = 0;
  reason = Why(file);
  return false;
}

bool Read(const std::filesystem::path& file, int& width, int& height,
          std::vector<std::uint8_t>& rgba, std::string& reason) {
  int channels = 0;
  // The final 4 makes stb convert to RGBA whatever the file holds; channels receives the file's
  // own count and is not used.
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    width = height = 0;
    reason = Why(file);
    return false;
  }
  // Four bytes per pixel: a 2x3 picture gives 24. The copy lets stb's buffer be freed at once.
  rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

bool Write(const std::filesystem::path& file, int width, int height,
           const std::vector<std::uint8_t>& rgba, std::string& reason) {
  // The encoder gets only a pointer and the sizes, so a shorter buffer would be read past its end.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    reason = "the picture is not " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  if (file.has_parent_path()) {
    // The error code keeps this call from throwing; if the folder is still missing, the write
    // below fails and reports it.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    reason = "cannot be written";
    return false;
  }
  return true;
}

}  // namespace ghast::PngFile
