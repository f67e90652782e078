/*
 * Copies the player's inventory input into inventoryIsOpen each frame and publishes the latest
 * created inventory as Instance.
 */
#include "kit/fps/Inventory.h"

#include "platform/reflection/Registration.h"
#include "player/GambitFPSController.h"

namespace ghast {

void Inventory::OnCreate() {
  Instance = this;
}

void Inventory::OnDestroy() {
  // A newer inventory may have taken Instance over; it is left alone then.
  if (Instance.get() == this) Instance.Reset();
}

void Inventory::Update() {
  if (const GambitFPSController* player = GambitFPSController::Instance.get())
    inventoryIsOpen = player->Inputs.inventoryInput;
}

GHAST_REGISTER_COMPONENT(Inventory) {
  type.Field("inventoryIsOpen", &Inventory::inventoryIsOpen);
}

}  // namespace ghast
