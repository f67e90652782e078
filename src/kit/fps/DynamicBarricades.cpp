/*
 * Takes a barricade down one piece per hit, with each piece's own active flag as the record of
 * what still stands, so no counter has to be kept in step.
 */
#include "kit/fps/DynamicBarricades.h"

#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void DynamicBarricades::Start() {
  allDequed = LastStanding() == nullptr;
}

SceneObject* DynamicBarricades::LastStanding() const {
  for (auto it = barricadePieces.rbegin(); it != barricadePieces.rend(); ++it)
    if (SceneObject* piece = it->get(); piece && piece->activeSelf()) return piece;
  return nullptr;
}

void DynamicBarricades::OnDamage() {
  if (SceneObject* piece = LastStanding()) piece->SetActive(false);
  // Looked up again after the hit, so the call that removes the final piece already sets the flag.
  allDequed = LastStanding() == nullptr;
}

GHAST_REGISTER_COMPONENT(DynamicBarricades) {
  type.Field("barricadePieces", &DynamicBarricades::barricadePieces);
  type.Method("OnDamage", &DynamicBarricades::OnDamage);
}

}  // namespace ghast
