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
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SdlEventPump.h"

namespace ghast {
namespace {

void BM_DrawnFrame(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  WindowSettings settings;
  settings.vsync = false;
  settings.hidden = true;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    WorldOptions options;
    options.headless = false;
    World world(options);
    world.SetClock(std::make_unique<VirtualClock>());
    SdlEventPump pump(world, window.get());
    auto& renderer = world.AddSystem<GlRenderer>(world);
    RenderTestScene::Build(world, zombies);
    QualitySettings::Of(world).SetQualityLevel(quality);
    for (int i = 0; i < 3; ++i) world.RunFrame();  // uploads, atlases, first particles
    glFinish();
    for (auto _ : state) {
      world.RunFrame();
      glFinish();
      window->Swap();
    }
    state.SetItemsProcessed(state.iterations() * zombies);
    state.counters["meshes"] = renderer.stats().meshesDrawn;
    state.counters["culled"] = renderer.stats().meshesCulled;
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

}  // namespace
}  // namespace ghast
