// Loading a scene file: parsing, building every object with its components, reading fields and
// references, and creating and enabling everything, against the number of objects. The target
// for 5,000 objects from text is under 50 ms on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/JsonFile.h"
#include "platform/content/JsonTape.h"
#include "platform/content/ObjectFileReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

// A component of the size level objects have: a few numbers, a text, a vector and a reference.
class Prop : public Behaviour {
 public:
  float health = 100.0f;
  int points = 10;
  std::string kind = "crate";
  Vector3 offset{0.0f};
  Ref<SceneObject> owner;
  void OnEnable() override { ++enabled; }
  int enabled = 0;
};

GHAST_REGISTER_COMPONENT(Prop) {
  type.Field("health", &Prop::health);
  type.Field("points", &Prop::points);
  type.Field("kind", &Prop::kind);
  type.Field("offset", &Prop::offset);
  type.Field("owner", &Prop::owner);
}

// Groups of ten: a parent and nine children, each with a Prop pointing at the group's parent.
std::string MakeScene(int objects) {
  Json list = Json::array();
  for (int i = 1; i <= objects; ++i) {
    const int parent = ((i - 1) / 10) * 10 + 1;
    Json o{{"id", i},
           {"name", "Object " + std::to_string(i)},
           {"transform", {{"position", {i * 0.5, 0, 1}}, {"rotation", {0, i % 360, 0}}}},
           {"components",
            {{{"type", "Prop"},
              {"fields",
               {{"health", 50 + i % 50},
                {"kind", "barrel"},
                {"offset", {0, 1, 0}},
                {"owner", parent}}}}}}};
    if (i != parent) o["parent"] = parent;
    list.push_back(std::move(o));
  }
  return Json{{"objects", list}}.dump();
}

// As the scene manager loads a file: from its text.
void BM_LoadScene(benchmark::State& state) {
  Log::SetEcho(false);
  const int objects = static_cast<int>(state.range(0));
  const std::string text = MakeScene(objects);
  World world;
  for (auto _ : state) {
    Scene& scene = world.CreateScene("bench");
    ObjectFileReader reader(world, "bench.json");
    if (!reader.PrepareText(text) || !reader.ReadAll(scene)) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    reader.Finish();
    state.PauseTiming();
    world.UnloadScene(scene);
    world.RunFrame();  // releases the unloaded objects
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["objects"] = objects;
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// As copies and templates are read: from a document already in memory (its parsing not counted).
void BM_LoadSceneDocument(benchmark::State& state) {
  Log::SetEcho(false);
  const int objects = static_cast<int>(state.range(0));
  const Json document = Json::parse(MakeScene(objects));
  World world;
  for (auto _ : state) {
    Scene& scene = world.CreateScene("bench");
    ObjectFileReader reader(world, "bench.json");
    if (!reader.Prepare(document) || !reader.ReadAll(scene)) {
      state.SkipWithError("the generated scene did not load");
      break;
    }
    reader.Finish();
    state.PauseTiming();
    world.UnloadScene(scene);
    world.RunFrame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["objects"] = objects;
}
BENCHMARK(BM_LoadSceneDocument)->Arg(5000)->Unit(benchmark::kMillisecond);

// The JSON text alone, to tell the parser's share of a load: recorded as the reader keeps it,
// and parsed into a Json tree (released again) for comparison.
void BM_ParseSceneText(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = MakeScene(objects);
  for (auto _ : state) {
    JsonTape tape;
    std::string error;
    benchmark::DoNotOptimize(tape.RecordText(text, error));
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["objects"] = objects;
}
BENCHMARK(BM_ParseSceneText)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ParseSceneDocument(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const std::string text = MakeScene(objects);
  for (auto _ : state) {
    std::vector<ContentError> errors;
    auto document = JsonFile::Parse(text, "bench.json", errors);
    benchmark::DoNotOptimize(document);
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["objects"] = objects;
}
BENCHMARK(BM_ParseSceneDocument)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ghast
