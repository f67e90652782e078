#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// A firearm's fire, reload and equip sounds and the weapon's own audio source.
struct WeaponSounds {
  AssetRef<AudioClip> equipSound;
  AssetRef<AudioClip> reloadSound;
  AssetRef<AudioClip> fireSound;
  // Given by the firearm on its first shot.
  Ref<AudioSource> source;
  // The two ends of the random pitch an equip leaves on the source (either may be the larger).
  float maxPitchVariation = 0.2f;
  float minPitchVariation = 1.2f;

  // Plays `clip` once on the weapon's source, or, before the source exists, as a free-standing
  // sound at `pos` at the player's "SoundVol" volume. With `causeVariation` (and a source) the
  // source's pitch then changes at random and stays so, for later sounds too. A missing clip
  // plays nothing and changes nothing.
  void PlayAudio(const AssetRef<AudioClip>& clip, bool causeVariation, const Vector3& pos);
};

}  // namespace ghast
