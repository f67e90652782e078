#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace ghast {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light in the scene, drawn while enabled (muzzle flashes switch theirs on and off).
class Light final : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  // How far point and spot lights reach, in metres.
  float range = 10.0f;
  // Full cone angle of a spot light, in degrees.
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ghast
