/*
 * Keeps the first manager created, makes its object persistent, and exposes its mixer groups to
 * reflection by name.
 */
#include "core/AudioManager.h"

#include "platform/reflection/Registration.h"

namespace ghast {

void AudioManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    world().DestroyNow(&sceneObject());
    // Leaves before Instance is claimed, so the first manager stays registered.
    return;
  }
  Instance = this;
  world().MakePersistent(sceneObject());
}

GHAST_REGISTER_COMPONENT(AudioManager) {
  type.Field("bgmMixer", &AudioManager::bgmMixer);
  type.Field("sfxMixer", &AudioManager::sfxMixer);
  type.Field("playerMixer", &AudioManager::playerMixer);
  type.Field("enemyMixer", &AudioManager::enemyMixer);
  type.Field("envMixer", &AudioManager::envMixer);
}

}  // namespace ghast
