#pragma once

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ghast {

// Moves its object round a vertical circle on game time: the test scene's tracer, which lays a
// trail as it goes.
class Orbiter final : public Behaviour {
 public:
  Vector3 centre{0.0f};
  float radius = 2.0f;
  float degreesPerSecond = 90.0f;

  void Update() override {
    const double t = world().time().time();
    const float a = static_cast<float>(t * degreesPerSecond * 3.14159265358979 / 180.0);
    transform().SetPosition(
        centre + Vector3(std::cos(a) * radius, 0.4f * std::sin(2.0f * a), std::sin(a) * radius));
  }
};

}  // namespace ghast
