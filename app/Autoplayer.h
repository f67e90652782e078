#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

namespace ghast {

class SceneObject;
class World;

// The demo's player: before every frame it looks at the level as a person at the screen would
// (where the standing zombies are, what the ammunition counter of the HUD says) and answers
// only through the input layer, with the keys and mouse movement of content/input.json: it
// turns the camera onto the nearest zombie it can see, fires while the crosshair is on it,
// reloads on an empty magazine, backs away from zombies that come close and strafes. It never
// calls the game's own components.
class Autoplayer {
 public:
  explicit Autoplayer(World& world);

  // Call once before each frame.
  void Think();

 private:
  struct Target {
    Vector3 aimPoint{0.0f};
    float distance = 0.0f;
    bool visible = false;
  };

  void Hold(KeyCode key, bool down);
  void ReleaseEverything();
  // The nearest standing zombie (its head), preferring one in sight.
  bool FindTarget(const Vector3& eye, Target& target) const;
  float NearestZombieDistance(const Vector3& position) const;
  // The magazine as the HUD shows it; -1 when the counter is not on screen.
  int MagazineShown() const;
  bool BlockedToward(const Vector3& from, const Vector3& direction, float distance) const;
  void Look(const Vector3& eye, const Vector3& forward, const Vector3* aimPoint);
  void Move(const SceneObject& camera, const Target* target, float nearest);

  World& world_;
  std::map<KeyCode, bool> held_;
  // How far the view turns per unit of mouse movement, in degrees, measured in the first second
  // of play by turning at a steady rate (so the bot copes with any look sensitivity). Mouse up
  // looks up, as on any shooter without inverted look.
  float gain_ = 0.0f;
  int calibrationFrames_ = 0;
  float calibrationDelta_ = 0.0f;
  float calibrationStartYaw_ = 0.0f;
  // Where the bot has told the view to go: the camera follows the mouse with some smoothing, so
  // the bot aims from what it commanded, not from the lagging view, and re-reads the view now
  // and then.
  float commandedYaw_ = 0.0f;
  float commandedPitch_ = 0.0f;
  int framesSinceResync_ = 0;
  bool reloadTapped_ = false;
  float strafeSign_ = 1.0f;
  double nextStrafeSwitch_ = 0.0;
};

}  // namespace ghast
