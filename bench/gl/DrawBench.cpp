// The cost of a drawn frame with a crowd of zombie figures in view, on whatever OpenGL the
// display offers (Mesa's llvmpipe under Xvfb on machines without a GPU):
//   xvfb-run -a -s '-screen 0 1920x1080x24' taskset -c 2 build-rel/bench/gl/bench_gl
// Each iteration is one whole frame (game update, drawing, UI) finished on the GPU side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "RenderTestScene.h"
#include "platform/content/AssetCache.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SdlEventPump.h"

namespace ghast {
namespace {

// A hidden window without vsync for the drawing to run in; null (the benchmark skipped, saying
// why) without a display.
std::unique_ptr<GameWindow> OpenHiddenWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return nullptr;
  }
  WindowSettings settings;
  settings.vsync = false;
  settings.hidden = true;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(settings, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

// A windowed world on the virtual clock, its input pumped from the bench's window.
struct WindowWorld {
  explicit WindowWorld(GameWindow& window) : world(Options()), pump(world, &window) {
    world.SetClock(std::make_unique<VirtualClock>());
  }
  static WorldOptions Options() {
    WorldOptions options;
    options.headless = false;
    return options;
  }
  World world;
  SdlEventPump pump;
};

// Three frames to upload meshes and start animators and particles, then one whole frame per
// iteration, finished on the GPU side and shown; `drawer` null: nothing drawn.
void TimeFrames(benchmark::State& state, WindowWorld& w, GameWindow& window,
                const GlRenderer* drawer, int zombies) {
  for (int i = 0; i < 3; ++i) w.world.RunFrame();
  glFinish();
  for (auto _ : state) {
    w.world.RunFrame();
    glFinish();
    window.Swap();
  }
  state.SetItemsProcessed(state.iterations() * zombies);
  if (drawer) {
    state.counters["meshes"] = drawer->stats().meshesDrawn;
    state.counters["culled"] = drawer->stats().meshesCulled;
  }
}

void BM_DrawnFrame(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  std::unique_ptr<GameWindow> window = OpenHiddenWindow(state);
  if (!window) return;
  {
    WindowWorld w(*window);
    World& world = w.world;
    auto& renderer = world.AddSystem<GlRenderer>(world);
    RenderTestScene::Build(world, zombies);
    QualitySettings::Of(world).SetQualityLevel(quality);
    TimeFrames(state, w, *window, &renderer, zombies);
  }
}

// Zombies in view at the default quality (2, "Medium"), at "Very High" (4x multisampling)
// and at "Very Low" (the 3D view at half size).
BENCHMARK(BM_DrawnFrame)
    ->ArgNames({"zombies", "quality"})
    ->Args({50, 2})
    ->Args({200, 2})
    ->Args({200, 4})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The zombie the levels spawn (content/templates/Zombie.json: twenty box and capsule parts, its
// animator, ragdoll bodies, senses and navigation agent) in rows in front of a camera on an open
// floor under a moon light. `drawn` 0 runs the same frames without the renderer, which leaves
// the game's own share of a frame (animators, the zombies' updates, physics).
void BM_ZombieTemplateFrame(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  const bool drawn = state.range(1) != 0;
  const int quality = static_cast<int>(state.range(2));
  Log::SetEcho(false);
  std::unique_ptr<GameWindow> window = OpenHiddenWindow(state);
  if (!window) return;
  {
    WindowWorld w(*window);
    World& world = w.world;
    GlRenderer* renderer = drawn ? &world.AddSystem<GlRenderer>(world) : nullptr;
    world.SetActiveScene(world.CreateScene("Zombie Rows"));
    QualitySettings::Of(world).SetQualityLevel(quality);
    RenderSettings::Of(world).ambientLight = Color(0.2f, 0.2f, 0.22f, 1.0f);

    SceneObject& eye = world.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0.0f, 1.7f, -8.0f});
    eye.transform().SetEulerAngles({8.0f, 0.0f, 0.0f});
    eye.AddComponent<Camera>();
    SceneObject& moon = world.CreateObject("Moon Light");
    moon.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    auto* light = moon.AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    SceneObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 10.0f});
    floor.transform().SetLocalScale({60.0f, 1.0f, 60.0f});
    floor.AddComponent<MeshFilter>()->meshName = "Box";
    floor.AddComponent<MeshRenderer>();

    std::string problem;
    auto zombie = AssetCache::Of(world).Load<Template>("templates/Zombie.json", problem);
    if (!zombie) {
      state.SkipWithError(problem.c_str());
      return;
    }
    // Twenty to a row, a metre apart, rows 1.2 m apart from 12 m away: all inside the view.
    const Quaternion facingTheCamera = QuaternionFromEuler({0.0f, 180.0f, 0.0f});
    for (int i = 0; i < zombies; ++i) {
      const Vector3 at(-9.5f + static_cast<float>(i % 20), 0.0f,
                       4.0f + 1.2f * static_cast<float>(i / 20));
      if (!Instantiate(world, *zombie, at, facingTheCamera)) {
        state.SkipWithError("templates/Zombie.json does not instantiate");
        return;
      }
    }
    TimeFrames(state, w, *window, renderer, zombies);
  }
}

// Drawn at the default quality, with the 3D view at half size ("Very Low": what the pixels
// cost), and not drawn at all.
BENCHMARK(BM_ZombieTemplateFrame)
    ->ArgNames({"zombies", "drawn", "quality"})
    ->Args({50, 1, 2})
    ->Args({200, 1, 2})
    ->Args({200, 1, 0})
    ->Args({200, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace ghast
