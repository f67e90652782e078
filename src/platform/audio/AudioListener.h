#pragma once

#include "platform/core/Component.h"

namespace ghast {

// The ears of the scene, usually on the main camera. Spatial sources are placed relative to the
// first active listener; without one they play as if heard from where they are.
class AudioListener final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ghast
