/*
 * Hides the crosshair by writing its image's alpha each frame: OnCreate stores the alpha the image
 * starts with, and Update writes either 0 or that stored value, as hidden() decides.
 */
#include "kit/fps/CrosshairProceduralGambit.h"

#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {

void CrosshairProceduralGambit::OnCreate() {
  if (!crosshairImage) crosshairImage = GetComponent<Image>();
  if (const Image* image = crosshairImage.get()) shownAlpha_ = image->color.a;
}

bool CrosshairProceduralGambit::hidden() const {
  if (disableCrosshair) return true;
  // Without a player, only disableCrosshair can hide it.
  const GambitFPSController* player = GambitFPSController::Instance.get();
  return player && (player->Inputs.ironsightInput || player->Inputs.inventoryInput);
}

void CrosshairProceduralGambit::Update() {
  // Overwrites any alpha set elsewhere since OnCreate.
  if (Image* image = crosshairImage.get()) image->color.a = hidden() ? 0.0f : shownAlpha_;
}

GHAST_REGISTER_COMPONENT(CrosshairProceduralGambit) {
  type.Field("disableCrosshair", &CrosshairProceduralGambit::disableCrosshair);
  type.Field("crosshairImage", &CrosshairProceduralGambit::crosshairImage);
}

}  // namespace ghast
