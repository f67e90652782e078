#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace ghast {

// Spins a prop about its own axes. The turn per frame is fixed when it first runs, from that
// frame's time, so the spin speed depends on the frame rate of the first frame.
class RotateVector : public Behaviour {
 public:
  float rotationSpeed = 2500.0f;
  // Euler degrees per frame once it has run; as set, the direction and relative rate per axis.
  Vector3 dir{0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace ghast
