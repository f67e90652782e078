#pragma once

#include <memory>

#include "Autoplayer.h"
#include "HeadlessRun.h"
#include "RunReport.h"

namespace ghast {

class World;

// What every run does around its frames, headless or in a window: it opens the starting scene
// (the named one, a test level made in code, else the first of the scene list), lets the bot
// (--autoplay) think before each frame and the run report read the level after it, and tells
// when a level that was won or lost has stayed on screen long enough to show its result.
class RunSession {
 public:
  RunSession(World& world, const RunOptions& options);

  bool autoplaying() const { return bot_ != nullptr; }
  const RunReport& report() const { return report_; }

  void BeforeFrame();
  void AfterFrame();
  // The level ended at least a few seconds of unscaled time ago.
  bool ResultShown() const;

 private:
  World& world_;
  std::unique_ptr<Autoplayer> bot_;
  RunReport report_;
  double endedAt_ = -1.0;
};

}  // namespace ghast
