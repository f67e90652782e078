/*
 * Switches straight to the scene named "TheEnd", bypassing the loading screen, and registers that
 * action as a method.
 */
#include "core/LoadEndLevel.h"

#include "platform/reflection/Registration.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

void LoadEndLevel::GoToEndScene() { SceneManager::Of(world()).LoadScene("TheEnd"); }

GHAST_REGISTER_COMPONENT(LoadEndLevel) { type.Method("GoToEndScene", &LoadEndLevel::GoToEndScene); }

}  // namespace ghast
