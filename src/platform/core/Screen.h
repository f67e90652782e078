#pragma once

#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

// The size of the screen the game is shown on, in pixels, and its density. The window sets it
// when it opens and when it is resized; headless runs and tests keep the default 1280 x 720
// unless they set another. One per world, made on first need (`Screen::Of(world)`).
class Screen final : public WorldSystem {
 public:
  explicit Screen(World& /*world*/) {}

  static Screen& Of(World& world) { return world.GetOrAddSystem<Screen>(); }

  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  void SetResolution(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }

 private:
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96.0f;
};

}  // namespace ghast
