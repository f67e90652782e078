/*
 * Builds an isolated world for a test and tears it down again. Construction picks a data folder,
 * silences the log echo, then creates a headless world driven by a virtual clock, and the stepping
 * calls run whole frames of it. Destruction goes the other way round and puts the echo back as it
 * was.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace ghast::testing {
namespace {

std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("ghast-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // A name that already exists gives false here, so the loop moves on to the next counter value
    // and never shares a directory.
    if (std::filesystem::create_directory(p, ec)) return p;
  }
}

}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(std::uint64_t seed, double frameSeconds,
                     std::filesystem::path contentDirectory)
    : TestWorld(Options{seed, frameSeconds, std::move(contentDirectory), {}}) {}

TestWorld::TestWorld(const Options& o)
    : dataDirectory_(o.dataDirectory.empty() ? MakeTempDir() : o.dataDirectory),
      ownsDataDirectory_(o.dataDirectory.empty()),
      previousEcho_(Log::echo()) {
  Log::SetEcho(false);
  WorldOptions options;
  options.seed = o.seed;
  options.dataDirectory = dataDirectory_;
  options.contentDirectory = o.contentDirectory;
  options.headless = true;
  world_ = std::make_unique<World>(options);
  auto clock = std::make_unique<VirtualClock>(o.frameSeconds);
  // The world takes ownership of the clock below, so the plain pointer for later frame length
  // changes is taken first.
  clock_ = clock.get();
  world_->SetClock(std::move(clock));
}

TestWorld::~TestWorld() {
  // The world goes first, while the echo is still off and its data folder still exists.
  world_.reset();
  Log::SetEcho(previousEcho_);
  std::error_code ec;
  if (ownsDataDirectory_) std::filesystem::remove_all(dataDirectory_, ec);
}

void TestWorld::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) world_->RunFrame();
}

void TestWorld::StepSeconds(double seconds) {
  // The small allowance absorbs rounding: 0.1 s in frames of 0.02 s stays five frames even if the
  // sum lands just under 0.1.
  const double end = world_->time().unscaledTime() + seconds - 1e-9;
  while (world_->time().unscaledTime() < end) world_->RunFrame();
}

}  // namespace ghast::testing
