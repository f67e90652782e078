#include "platform/ui/Font.h"

#include <array>
#include <fstream>

#include "platform/reflection/AssetLoaders.h"

namespace ghast {

// Text fields (`AssetRef<Font>`) name TrueType files of content/ ("fonts/DejaVuSans.ttf"). Only
// the file's signature is checked here, so a wrong file fails the scene that names it; the
// renderer reads the glyphs on first use.
[[maybe_unused]] static const bool kFontLoader = AssetLoaders::Register<Font>(
    {".ttf"}, [](const AssetLoadRequest& request, std::string& error) -> std::shared_ptr<Font> {
      std::ifstream in(request.file, std::ios::binary);
      std::array<char, 4> tag{};
      if (!in.read(tag.data(), tag.size())) {
        error = "not a TrueType font (too short)";
        return nullptr;
      }
      const std::string t(tag.data(), tag.size());
      if (t != std::string("\0\1\0\0", 4) && t != "true" && t != "OTTO") {
        error = "not a TrueType font";
        return nullptr;
      }
      return std::make_shared<Font>(request.file);
    });

}  // namespace ghast
