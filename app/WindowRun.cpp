#include "WindowRun.h"

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "RunSession.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlScreenshot.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SdlEventPump.h"

namespace ghast {

int RunWindow(const RunOptions& options) {
  WindowSettings settings;
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  // A screenshot run goes as fast as it can; waiting for the display would only slow it down.
  settings.vsync = options.vsync && options.screenshot.empty();
  std::string error;
  // Declared before the world, so the GL context outlives the renderer the world owns.
  std::unique_ptr<GameWindow> window = GameWindow::Open(settings, error);
  if (!window) {
    Log::Message(fmt::format("ghast: no window ({}); playing headless", error));
    return RunHeadless(options);
  }

  WorldOptions worldOptions = HeadlessWorldOptions(options);
  worldOptions.headless = false;
  World world(worldOptions);
  const bool screenshot = !options.screenshot.empty();
  if (screenshot)
    world.SetClock(std::make_unique<VirtualClock>());
  else
    world.SetClock(std::make_unique<RealClock>());

  SdlEventPump pump(world, window.get());
  world.AddSystem<GlRenderer>(world);
  Log::Message(fmt::format("ghast: window {}x{} ({}x{} pixels), OpenGL {}", window->width(),
                           window->height(), window->drawableWidth(), window->drawableHeight(),
                           window->glRenderer()));
  // The same start, bot and report as headless. Only the bot turns the view; the desk's mouse
  // would fight it.
  RunSession session(world, options);
  if (session.autoplaying()) pump.SetMouseMotionIgnored(true);

  const int frames = options.frames.value_or(0);
  const double seconds = options.seconds.value_or(0.0);
  const auto start = std::chrono::steady_clock::now();
  int exitCode = 0;
  while (!world.quitRequested()) {
    if (!pump.Pump()) break;
    pump.ApplyCursorState();
    session.BeforeFrame();
    world.RunFrame();
    session.AfterFrame();
    // A person at the window leaves a finished level with its buttons; the bot's run ends.
    const bool budgetSpent =
        (frames > 0 && world.time().frameCount() >= frames) ||
        (frames <= 0 && seconds > 0.0 && world.time().unscaledTime() >= seconds - 1e-9) ||
        (session.autoplaying() && session.ResultShown());
    if (screenshot && (budgetSpent || world.quitRequested())) {
      const int w = window->drawableWidth(), h = window->drawableHeight();
      std::string writeError;
      if (GlScreenshot::WritePng(options.screenshot, w, h, GlScreenshot::ReadBackBuffer(w, h),
                                 writeError)) {
        Log::Message(
            fmt::format("ghast: screenshot {} ({}x{})", options.screenshot.string(), w, h));
      } else {
        Log::Error("ghast: " + writeError);
        exitCode = 1;
      }
      break;
    }
    window->Swap();
    if (budgetSpent) break;
  }
  if (session.autoplaying() || session.report().ended())
    Log::Message(session.report().Summary());
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto drawn = world.time().frameCount();
  Log::Message(
      fmt::format("ghast: {} frames in a window, {:.3f} s wall, {:.2f} ms a frame, {} "
                  "engine errors",
                  drawn, wall, drawn > 0 ? wall * 1000.0 / drawn : 0.0, Log::engineErrorCount()));
  world.Shutdown();
  if (Log::engineErrorCount() > 0) exitCode = 1;
  return exitCode;
}

}  // namespace ghast
