#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "HeadlessRun.h"
#include "core/GameInfo.h"
#include "platform/core/Log.h"

namespace {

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
  CLI11_PARSE(app, argc, argv);

  if (framesOpt->count() > 0) options.frames = frames;
  if (secondsOpt->count() > 0) options.seconds = seconds;
  options.dataDirectory = dataDir;

  if (!options.headless) {
    // The window arrives with the renderer; until then every run is headless.
    Log::Message(DisplayAvailable()
                     ? "ghast: the window is not built yet; playing headless instead"
                     : "ghast: no display found; playing headless");
  }
  return RunHeadless(options);
}
