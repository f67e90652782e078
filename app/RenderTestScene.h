#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ghast {

class World;

// A level built in code to look at the drawing: an arena with walls and props, a crowd of
// zombie figures in front of the player's camera, a rifle on the weapon camera, a launcher on a
// crate, a fire with sparks and a point light, a tracer with a trail, fog, and the HUD (health
// bar, wave, kills, ammo, crosshair, reload ring, pause button). `ghast --scene RenderTest`
// plays it; the screenshot test checks the HUD by the numbers below.
class RenderTestScene {
 public:
  static constexpr const char* kName = "RenderTest";
  // The same level paused: the 3D view blurred under a "PAUSED" panel, as the pause, win and
  // game-over screens show it. The pause button switches between the two in a window.
  static constexpr const char* kPausedName = "RenderTestPaused";
  // The HUD canvas scales its 1280 x 720 reference to the screen (matching width and height
  // halfway). The health bar's frame is anchored to the upper-left corner.
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
  static constexpr float kHealthBarLeft = 24.0f;  // from the left edge
  static constexpr float kHealthBarTop = 24.0f;   // from the top edge
  static constexpr float kHealthBarWidth = 320.0f;
  static constexpr float kHealthBarHeight = 28.0f;
  static constexpr float kHealthBarInset = 3.0f;  // frame around the fill
  static constexpr float kHealth = 0.7f;          // the fill amount shown
  static constexpr Color kHealthFill{0.86f, 0.1f, 0.1f, 1.0f};
  static constexpr Color kHealthFrame{0.06f, 0.06f, 0.07f, 1.0f};

  // `zombies` figures in rows facing the camera (at least 1).
  static void Build(World& world, int zombies = 12, bool paused = false);
  // Builds the level a scene name asks for; false for a name that is neither.
  static bool BuildByName(World& world, const std::string& name);
};

}  // namespace ghast
