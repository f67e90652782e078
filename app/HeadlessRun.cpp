#include "HeadlessRun.h"

#include <chrono>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/DataDirectory.h"

namespace ghast {

int RunHeadless(const RunOptions& options) {
  WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.dataDirectory =
      options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory;
  worldOptions.headless = true;
  World world(worldOptions);

  // Without a budget a headless run plays ten seconds of game time.
  const double seconds = options.seconds.value_or(options.frames ? 0.0 : 10.0);
  const int frames = options.frames.value_or(0);
  Log::Message(fmt::format("ghast: headless run, seed {}; no scene content yet, the world is empty",
                           options.seed));

  const auto start = std::chrono::steady_clock::now();
  while (!world.quitRequested()) {
    if (frames > 0 && world.time().frameCount() >= frames) break;
    if (frames <= 0 && world.time().unscaledTime() >= seconds - 1e-9) break;
    world.RunFrame();
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Log::Message(fmt::format("ghast: {} frames, {:.2f} s simulated, {:.3f} s wall, {} engine errors",
                           world.time().frameCount(), world.time().unscaledTime(), wall,
                           Log::engineErrorCount()));
  world.Shutdown();
  return Log::engineErrorCount() == 0 ? 0 : 1;
}

}  // namespace ghast
