/*
 * Plays the game without a window and turns how it went into an exit code. RunHeadless makes the
 * world, and PlayHeadless repeats BeforeFrame, RunFrame and AfterFrame until a budget, a shown
 * result or a quit request ends the loop. The session lives inside PlayHeadless, so it is gone
 * before the world shuts down. CheckContent stands apart: it needs no world and prints its
 * findings.
 */
#include "HeadlessRun.h"

#include <chrono>
#include <memory>

#include <fmt/format.h>

#include "RunSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/content/ContentChecker.h"
#include "platform/content/ContentDirectory.h"
#include "platform/prefs/DataDirectory.h"

namespace ghast {

WorldOptions HeadlessWorldOptions(const RunOptions& options) {
  WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.dataDirectory =
      options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory;
  worldOptions.headless = true;
  return worldOptions;
}

int RunHeadless(const RunOptions& options) {
  World world(HeadlessWorldOptions(options));
  PlayHeadless(world, options);
  // The error count is read after the shutdown, so an error logged on the way down still makes the
  // exit code 1.
  world.Shutdown();
  return Log::engineErrorCount() == 0 ? 0 : 1;
}

std::string PlayHeadless(World& world, const RunOptions& options) {
  // Without a budget a headless run plays ten seconds of game time; a demo plays until the level
  // ends, for at most fifteen minutes.
  const double seconds =
      options.seconds.value_or(options.frames ? 0.0 : (options.autoplay ? 900.0 : 10.0));
  // A positive frame count wins and the seconds are then ignored. With `frames` given as 0 and no
  // seconds, both budgets are 0 and the loop ends before its first frame.
  const int frames = options.frames.value_or(0);
  Log::Message(fmt::format("ghast: headless run, seed {}", options.seed));
  RunSession session(world, options);

  const auto start = std::chrono::steady_clock::now();
  const Scene* shown = nullptr;
  while (!world.quitRequested()) {
    if (frames > 0 && world.time().frameCount() >= frames) break;
    // The small tolerance keeps rounding in the summed frame times from adding a frame when the
    // clock stands a hair short of the budget.
    if (frames <= 0 && world.time().unscaledTime() >= seconds - 1e-9) break;
    if (session.ResultShown()) break;
    session.BeforeFrame();
    world.RunFrame();
    session.AfterFrame();
    if (!world.scenes().empty() && &world.activeScene() != shown) {
      shown = &world.activeScene();
      Log::Message(fmt::format("ghast: scene '{}' (frame {})", shown->name(),
                               world.time().frameCount()));
    }
  }
  const std::string summary = session.report().Summary();
  Log::Message(summary);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double simulated = world.time().unscaledTime();
  Log::Message(fmt::format(
      "ghast: {} frames, {:.2f} s simulated, {:.3f} s wall ({:.1f} ms per simulated second), {} "
      "engine errors",
      world.time().frameCount(), simulated, wall, simulated > 0.0 ? wall * 1000.0 / simulated : 0.0,
      Log::engineErrorCount()));
  return summary;
}

int CheckContent() {
  const auto root = ContentDirectory::DefaultRoot();
  const ContentChecker::Report report = ContentChecker::CheckAll(root);
  for (const ContentError& e : report.errors) fmt::print("{}\n", e.ToString());
  fmt::print("ghast: checked {} content files in {}: {}\n", report.filesChecked, root.string(),
             report.ok() ? std::string("all valid")
                         : fmt::format("{} faults", report.errors.size()));
  return report.ok() ? 0 : 1;
}

}  // namespace ghast
