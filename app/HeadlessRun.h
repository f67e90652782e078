#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ghast {

class World;
struct WorldOptions;

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::filesystem::path dataDirectory;
  // The scene to start in, by name; empty: the first scene of the scene list.
  std::string scene;
  // The bot plays the level through the input layer; the run ends a few seconds after the level
  // is won or lost.
  bool autoplay = false;
  // Window runs: the PNG written after the last frame, the window's size, vsync.
  std::filesystem::path screenshot;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool vsync = true;
};

// Runs the world without a window on the virtual clock, as fast as the machine allows, until
// the frame or time budget is spent or the game asks to quit. Returns the process exit code:
// non-zero after an engine error.
int RunHeadless(const RunOptions& options);

// The world a headless run plays in: the run's seed and data folder (the player's own data
// folder when none is given). A window run takes the same and switches `headless` off.
WorldOptions HeadlessWorldOptions(const RunOptions& options);

// The run itself, in a world the caller made (with HeadlessWorldOptions) and still owns: opens
// the starting scene, plays (with the bot when `autoplay` is set) and logs the progress lines,
// the closing summary and the wall time. Returns the closing summary line.
std::string PlayHeadless(World& world, const RunOptions& options);

// `--check-content`: checks every file of the content folder, prints one line per fault (file,
// JSON path, problem) and a summary; 0 only when everything is valid.
int CheckContent();

}  // namespace ghast
