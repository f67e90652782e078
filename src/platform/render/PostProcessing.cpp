/*
 * Keeps each post-processing component listed in the world's RenderSettings from creation to
 * destruction, not just while enabled, so that the setting can switch disabled ones back on.
 */
#include "platform/render/PostProcessing.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSettings.h"

namespace ghast {

void PostProcessing::OnCreate() {
  RenderSettings& settings = RenderSettings::Of(world());
  settings.Add(*this);
  SetEnabled(settings.postProcessing());
}

void PostProcessing::OnDestroy() {
  if (auto* settings = world().GetSystem<RenderSettings>()) settings->Remove(*this);
}

GHAST_REGISTER_COMPONENT(PostProcessing) {}

}  // namespace ghast
