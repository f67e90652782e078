/*
 * Starts scene changes by name and registers the run-wide flags and both methods under the text
 * names that reflection knows them by.
 */
#include "core/PlayManager.h"

#include "platform/reflection/Registration.h"
#include "platform/scenes/SceneManager.h"

namespace ghast {

void PlayManager::SceneLoad(const std::string& sceneName) {
  // Single mode replaces the scenes already loaded instead of adding to them.
  SceneManager::Of(world()).LoadSceneAsync(sceneName, LoadSceneMode::Single);
}

GHAST_REGISTER_COMPONENT(PlayManager) {
  type.Field("_isDemoBarOn", &PlayManager::_isDemoBarOn);
  type.Field("_isBackgroundOn", &PlayManager::_isBackgroundOn);
  type.Field("_isFirstPlay", &PlayManager::_isFirstPlay);
  type.Field("medalCount", &PlayManager::medalCount);
  type.Field("_isButtonDown", &PlayManager::_isButtonDown);
  type.Method("InIt", &PlayManager::InIt);
  type.Method("SceneLoad", &PlayManager::SceneLoad);
}

}  // namespace ghast
