#pragma once

#include "HeadlessRun.h"

namespace ghast {

// Runs the world in a window on the real clock until the window closes, the game quits or the
// budget (--frames / --seconds) is spent. With a screenshot file the run is timed by the
// virtual clock instead, so the same frames give the same picture, and the last frame is
// written as a PNG before the program exits. When no window can be opened (no display, no
// OpenGL 3.3) it says why and plays headless. With --autoplay the headless run's bot plays
// (the mouse then turns nothing) and the run ends a few seconds after the level is won or lost,
// with the same closing summary. Returns the process exit code.
int RunWindow(const RunOptions& options);

}  // namespace ghast
