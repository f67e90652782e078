#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

// Spins a prop about the world's vertical axis by a fixed angle every frame, whatever the frame
// time.
class SimpleRotation : public Behaviour {
 public:
  float rotationSpeed = 3.0f;  // degrees per frame

  void Start() override;

 private:
  Routine Spin();
};

}  // namespace ghast
