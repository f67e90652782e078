// The scene reader as a fuzz target: any bytes go in as a scene file; whatever the reader makes
// of them, it must answer with errors or a scene, never crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ghast::Log::SetEcho(false), true);
  static std::unique_ptr<ghast::World> world = std::make_unique<ghast::World>();
  (void)quiet;
  std::vector<ghast::ContentError> errors;
  auto document = ghast::JsonFile::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", errors);
  if (!document) return 0;
  ghast::Scene& scene = world->CreateScene("fuzz");
  {
    ghast::ObjectFileReader reader(*world, "fuzz.json");
    if (reader.Prepare(std::move(*document)) && reader.ReadAll(scene)) reader.Finish();
    for (const auto& e : reader.errors()) (void)e.ToString();
  }
  world->RunFrame();
  world->UnloadScene(scene);
  return 0;
}
