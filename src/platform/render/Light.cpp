/*
 * Puts a light on the RenderSystem's list while it is enabled, and names its enums and fields for
 * reflection. The first light or camera enabled in a world creates the system if it is not there
 * yet.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

void Light::OnEnable() {
  world().GetOrAddSystem<RenderSystem>().Add(*this);
}

// Does not create a system just to leave it, so a world without one is left as it is.
void Light::OnDisable() {
  if (auto* system = world().GetSystem<RenderSystem>()) system->Remove(*this);
}

GHAST_REGISTER_ENUM(LightType, {{"Spot", LightType::Spot},
                                {"Directional", LightType::Directional},
                                {"Point", LightType::Point}});
GHAST_REGISTER_ENUM(LightShadows, {{"None", LightShadows::None},
                                   {"Hard", LightShadows::Hard},
                                   {"Soft", LightShadows::Soft}});

GHAST_REGISTER_COMPONENT(Light) {
  type.Field("type", &Light::type);
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("range", &Light::range);
  type.Field("spotAngle", &Light::spotAngle);
  type.Field("shadows", &Light::shadows);
}

}  // namespace ghast
