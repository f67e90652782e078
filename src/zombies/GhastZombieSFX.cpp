#include "zombies/GhastZombieSFX.h"

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void GhastZombieSFX::Initialize(Transform* zombie) {
  _Ghast = zombie;
  AudioSource* source = zombie ? zombie->GetComponent<AudioSource>() : nullptr;
  _source = source;
  // The zombie's voice is an enemy sound: it follows the effects volume through that group.
  if (source && !source->outputAudioMixerGroup)
    if (AudioManager* audio = AudioManager::Instance.get())
      source->outputAudioMixerGroup = audio->enemyMixer;
}

void GhastZombieSFX::PlaySFX(const AssetRef<AudioClip>& clip) {
  if (AudioSource* source = _source.get()) source->PlayOneShot(clip, 1.0f);
}

GHAST_REGISTER_RECORD(GhastZombieSFX) {
  type.Field("_hurtSFX", &GhastZombieSFX::_hurtSFX);
  type.Field("_attackSFX", &GhastZombieSFX::_attackSFX);
}

}  // namespace ghast
