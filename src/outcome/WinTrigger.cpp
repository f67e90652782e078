/*
 * Passes the player's entry into the trigger to the level's win handler; other objects are ignored
 * by tag.
 */
#include "outcome/WinTrigger.h"

#include "outcome/GameWin.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void WinTrigger::OnTriggerEnter(Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  if (GameWin* win = GameWin::Instance.get()) win->EnableGameWin();
}

GHAST_REGISTER_COMPONENT(WinTrigger) {}

}  // namespace ghast
