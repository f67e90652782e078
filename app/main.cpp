/*
 * Reads the command line into RunOptions and hands over to one of three jobs, whose result becomes
 * the exit code: the content check, a run in a window or a headless run. The content check comes
 * first and needs none of the later option handling. A window is tried only when a display seems
 * to be there and --headless was not given.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "HeadlessRun.h"
#include "WindowRun.h"
#include "core/GameInfo.h"
#include "platform/core/Log.h"

namespace {

// Looks only at the environment; a variable that is set but empty counts as no display. Nothing is
// opened here, so RunWindow still has its own fallback to headless.
bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ghast;
  CLI::App app{fmt::format("{} {}: a zombie shooter", GameInfo::Name(), GameInfo::Version())};
  RunOptions options;
  // The parser keeps references to these locals and fills them during CLI11_PARSE, so they hold
  // only their defaults until then.
  int frames = 0;
  double seconds = 0.0;
  std::string dataDir;
  app.add_flag("--headless", options.headless, "Run without a window on the virtual clock");
  auto* framesOpt =
      app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of game time")
                         ->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "Seed of the world's random generator");
  app.add_option("--data-dir", dataDir, "Folder for the player's data (default: XDG data folder)");
  bool checkContent = false;
  app.add_flag("--check-content", checkContent,
               "Check every content file and report each fault; exit 0 only when all are valid");
  app.add_option("--scene", options.scene, "Start in the scene of this name");
  app.add_flag("--autoplay", options.autoplay,
               "A bot plays the level through the input layer until it is won or lost");
  std::string screenshot, windowSize;
  app.add_option("--screenshot", screenshot,
                 "Write the last frame to this PNG and exit (needs a window; use with --frames)");
  app.add_option("--window-size", windowSize, "Window size as WxH (default 1280x720)");
  bool noVsync = false;
  app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
  // Returns from main by itself on a bad option, and also after --help.
  CLI11_PARSE(app, argc, argv);
  if (checkContent) return CheckContent();
  options.screenshot = screenshot;
  options.vsync = !noVsync;
  if (!windowSize.empty()) {
    int w = 0, h = 0;
    char x = 0;
    // All three items must be read: "1280x720" gives 3, while "1280x" gives 2 and is refused.
    if (std::sscanf(windowSize.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
        w < 64 || h < 64 || w > 8192 || h > 8192) {
      fmt::print(stderr, "--window-size: '{}' is not WxH (64 to 8192 each)\n", windowSize);
      return 2;
    }
    options.windowWidth = w;
    options.windowHeight = h;
  }

  // Copied only when given, so an absent option leaves the budget unset instead of setting it to
  // 0.
  if (framesOpt->count() > 0) options.frames = frames;
  if (secondsOpt->count() > 0) options.seconds = seconds;
  options.dataDirectory = dataDir;

  if (!options.headless) {
    if (DisplayAvailable()) return RunWindow(options);
    Log::Message(options.screenshot.empty()
                     ? "ghast: no display found; playing headless"
                     : "ghast: no display found; playing headless, so no screenshot is taken");
  }
  return RunHeadless(options);
}
