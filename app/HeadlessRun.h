#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ghast {

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::filesystem::path dataDirectory;
};

// Runs the world without a window on the virtual clock, as fast as the machine allows, until
// the frame or time budget is spent or the game asks to quit. Returns the process exit code:
// non-zero after an engine error.
int RunHeadless(const RunOptions& options);

}  // namespace ghast
