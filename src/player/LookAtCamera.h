#pragma once

#include "platform/core/World.h"

namespace ghast {

// Keeps a sign or a health bar turned toward the main camera. Its scale is mirrored on x when
// it first runs, so that what faces away from the camera reads the right way round.
class LookAtCamera : public Behaviour {
 public:
  void Start() override;
  void Update() override;
};

}  // namespace ghast
