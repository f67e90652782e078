#pragma once

namespace ghast {

// The game's name and version as the executable prints them.
struct GameInfo {
  static const char* Name();
  static const char* Version();
};

}  // namespace ghast
