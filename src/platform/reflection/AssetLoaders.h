#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace ghast {

class World;

// What a loader gets: the world, the file on disk and the path as written in content.
struct AssetLoadRequest {
  World& world;
  std::filesystem::path file;
  std::string path;
};

// Loaders of asset files by C++ type (audio clips, meshes, materials, animator controllers,
// templates). Each area registers its loader once, in its .cpp:
//
//   static const bool kClipLoader = ghast::AssetLoaders::Register<AudioClip>(
//       {".wav", ".ogg"}, [](const AssetLoadRequest& request, std::string& error) { ... });
//
// A loader returns the asset, or null with `error` set ("not a WAV file"); it never throws.
// The extensions are checked by the reader and by --check-content.
class AssetLoaders {
 public:
  using LoadFunction =
      std::function<std::shared_ptr<void>(const AssetLoadRequest& request, std::string& error)>;
  struct Entry {
    std::type_index type;
    std::vector<std::string> extensions;  // lower case, with the dot; empty: any
    LoadFunction load;
  };

  template <class T>
  static bool Register(
      std::vector<std::string> extensions,
      std::function<std::shared_ptr<T>(const AssetLoadRequest&, std::string&)> load) {
    return Add(Entry{std::type_index(typeid(T)), std::move(extensions),
                     [load = std::move(load)](const AssetLoadRequest& r, std::string& e) {
                       return std::static_pointer_cast<void>(load(r, e));
                     }});
  }
  static const Entry* Find(std::type_index type);

 private:
  static bool Add(Entry entry);
};

}  // namespace ghast
