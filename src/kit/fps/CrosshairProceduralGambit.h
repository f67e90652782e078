#pragma once

#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace ghast {

// The crosshair in the middle of the HUD. It hides while `disableCrosshair` is set (an
// interaction prompt shows), while the player aims down sights and while the inventory input
// is set, by the alpha of its image; the HUD's own fading of the crosshair's canvas group is
// left alone.
class CrosshairProceduralGambit : public Behaviour {
 public:
  bool disableCrosshair = false;
  // Unless set in the scene, the image on the crosshair's own object.
  Ref<Image> crosshairImage;

  // Whether the crosshair is hidden this frame.
  bool hidden() const;

  void OnCreate() override;
  void Update() override;

 private:
  float shownAlpha_ = 1.0f;
};

}  // namespace ghast
