// The scene reader as a fuzz target: any bytes go in as a scene file; whatever the reader makes
// of them, it must answer with errors or a scene, never crash, leak or read out of bounds. Each
// input is read twice, from its text as the scene manager reads files and as a document parsed
// first as copies and templates are, each in a world of its own: both must find the same faults,
// or make the same scene.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/content/ObjectFileWriter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// The faults found, or the scene made as the serialiser writes it.
std::vector<std::string> ReadScene(ghast::World& world, std::string_view text, bool fromText) {
  std::vector<std::string> outcome;
  ghast::Scene& scene = world.CreateScene("fuzz");
  {
    ghast::ObjectFileReader reader(world, "fuzz.json");
    bool prepared = false;
    if (fromText) {
      prepared = reader.PrepareText(text);
    } else {
      std::vector<ghast::ContentError> errors;
      auto document = ghast::JsonFile::Parse(text, "fuzz.json", errors);
      for (const auto& e : errors) outcome.push_back(e.ToString());
      prepared = document && reader.Prepare(*document);
    }
    if (prepared && reader.ReadAll(scene)) {
      reader.Finish();
      ghast::WriteContext context;
      outcome.push_back(ghast::ObjectFileWriter::WriteScene(scene, context).dump());
    }
    for (const auto& e : reader.errors()) outcome.push_back(e.ToString());
  }
  world.RunFrame();
  world.UnloadScene(scene);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ghast::Log::SetEcho(false), true);
  // The worlds last the whole run and are never destroyed: at exit they would still hold cached
  // assets, and the registries of types and loaders they use may be torn down before them.
  static ghast::World& textWorld = *new ghast::World();
  static ghast::World& documentWorld = *new ghast::World();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fromText = ReadScene(textWorld, text, true);
  const auto fromDocument = ReadScene(documentWorld, text, false);
  if (fromText != fromDocument) {
    std::fprintf(stderr, "the text and the document of this input read differently:\n%.*s\n",
                 static_cast<int>(size), reinterpret_cast<const char*>(data));
    for (const auto& f : fromText) std::fprintf(stderr, "  text:     %s\n", f.c_str());
    for (const auto& f : fromDocument) std::fprintf(stderr, "  document: %s\n", f.c_str());
    std::abort();
  }
  return 0;
}
