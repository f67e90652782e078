#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

class AudioSource;
class Transform;

// The zombie's hurt and attack sounds, held by the state manager as `ZombieSFX`, played on the
// audio source of the zombie's own object.
struct GhastZombieSFX {
  // One of these plays on every hit.
  std::vector<AssetRef<AudioClip>> _hurtSFX;
  // One of these plays on every swing that lands.
  std::vector<AssetRef<AudioClip>> _attackSFX;
  Ref<Transform> _Ghast;
  Ref<AudioSource> _source;

  // Called by the state manager when the zombie is created, with its own transform: takes the
  // zombie's audio source and, when it has no mixer group yet, routes it to the enemies' group.
  void Initialize(Transform* zombie);
  // Plays the clip once at volume 1; silent when the zombie has no audio source.
  void PlaySFX(const AssetRef<AudioClip>& clip);
};

}  // namespace ghast
