#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast::testing {

// A world on the virtual clock with a temporary data folder and the log captured (and kept off
// the terminal). Time moves only when the test steps it.
class TestWorld {
 public:
  // `contentDirectory`: the content folder the world reads (empty: $GHAST_CONTENT_DIR).
  explicit TestWorld(std::uint64_t seed = 1, double frameSeconds = 1.0 / 60.0,
                     std::filesystem::path contentDirectory = {});
  struct Options {
    std::uint64_t seed = 1;
    double frameSeconds = 1.0 / 60.0;
    std::filesystem::path contentDirectory;
    // A data folder the test owns and keeps (to launch twice on the same data); empty: a
    // temporary one removed with the world.
    std::filesystem::path dataDirectory;
  };
  explicit TestWorld(const Options& options);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  LogCapture& log() { return log_; }
  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

  // Every following frame lasts this long (0: follow targetFrameRate, else 1/60 s).
  void SetFrameSeconds(double seconds) { clock_->SetFixedFrameSeconds(seconds); }
  // Only the next frame lasts this long.
  void SetNextFrameSeconds(double seconds) { clock_->SetNextFrameSeconds(seconds); }
  void StepFrames(int frames);
  // Runs frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);

 private:
  std::filesystem::path dataDirectory_;
  bool ownsDataDirectory_ = true;
  LogCapture log_;
  bool previousEcho_;
  std::unique_ptr<World> world_;
  VirtualClock* clock_ = nullptr;
};

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace ghast::testing
