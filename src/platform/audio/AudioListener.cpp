/*
 * Adds a listener to the world's AudioSystem when it is enabled and removes it when disabled; only
 * enabling creates a missing system.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void AudioListener::OnEnable() {
  world().GetOrAddSystem<AudioSystem>().AddListener(*this);
}

void AudioListener::OnDisable() {
  if (auto* system = world().GetSystem<AudioSystem>()) system->RemoveListener(*this);
}

GHAST_REGISTER_COMPONENT(AudioListener) {}

}  // namespace ghast
