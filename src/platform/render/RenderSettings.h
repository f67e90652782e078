#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/WorldSystem.h"

namespace ghast {

class PostProcessing;
class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The world's look that is not tied to one object: fog, ambient light, the sky colour, and the
// post-processing switch. One per world, made on first need (`RenderSettings::Of(world)`).
class RenderSettings final : public WorldSystem {
 public:
  explicit RenderSettings(World& /*world*/) {}
  static RenderSettings& Of(World& world);

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  // For linear fog, in metres from the camera.
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  // What a camera clearing to the skybox shows.
  Color skyboxColor{0.45f, 0.6f, 0.8f, 1.0f};

  // Off until the game turns it on. Every PostProcessing component of the world, active or
  // not, is enabled or disabled to match.
  bool postProcessing() const { return postProcessing_; }
  void SetPostProcessing(bool on);

  // ---- for PostProcessing ----
  void Add(PostProcessing& p);
  void Remove(PostProcessing& p);

 private:
  bool postProcessing_ = false;
  std::vector<PostProcessing*> stacks_;
};

}  // namespace ghast
