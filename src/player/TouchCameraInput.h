#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace ghast {

// Touch look: the first finger dragging on the right half of the screen gives this frame's
// look delta, read by the camera and the weapon sway. Whether an instance exists is how the
// weapon sway tells touch play from mouse play.
class TouchCameraInput : public Behaviour {
 public:
  static inline Ref<TouchCameraInput> Instance;

  // x pitch delta, y yaw delta, z always 0; recomputed every frame, so it lasts one frame.
  Vector3 InputVector{0.0f};
  // From the player's "LookSensitivity" setting (1 when never set), read when it first runs.
  float touchSensitivity = 1.0f;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
};

}  // namespace ghast
