/*
 * Opens whichever scene it is given by name, directly and without the loading screen, and
 * registers that as a method.
 */
#include "core/ModeSelector.h"

#include "platform/reflection/Registration.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

void ModeSelector::OpenScene(const std::string& name) { SceneManager::Of(world()).LoadScene(name); }

GHAST_REGISTER_COMPONENT(ModeSelector) { type.Method("OpenScene", &ModeSelector::OpenScene); }

}  // namespace ghast
