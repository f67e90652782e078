/*
 * Plays a weapon's clip through its own audio source or, without one, at a point in the world.
 * Only the second path reads the sound preference; the first passes full volume.
 */
#include "weapons/WeaponSounds.h"

#include "core/GlobalDefines.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void WeaponSounds::PlayAudio(const AssetRef<AudioClip>& clip, bool causeVariation,
                             const Vector3& pos) {
  if (!clip) return;
  if (AudioSource* weaponSource = source.get()) {
    weaponSource->PlayOneShot(clip, 1.0f);
    // Range gets the field named max first; with the defaults of 0.2 and 1.2 the pitch falls
    // between those two.
    if (causeVariation)
      weaponSource->pitch =
          weaponSource->world().random().Range(maxPitchVariation, minPitchVariation);
    return;
  }
  World* world = World::Current();
  // Without a current world there are no preferences to read, so the clip plays at full volume.
  const float volume = world ? world->prefs().GetFloat(GlobalDefines::KEY_SOUND, 1.0f) : 1.0f;
  AudioSource::PlayClipAtPoint(clip, pos, volume);
}

GHAST_REGISTER_RECORD(WeaponSounds) {
  type.Field("equipSound", &WeaponSounds::equipSound);
  type.Field("reloadSound", &WeaponSounds::reloadSound);
  type.Field("fireSound", &WeaponSounds::fireSound);
  type.Field("source", &WeaponSounds::source);
  type.Field("maxPitchVariation", &WeaponSounds::maxPitchVariation);
  type.Field("minPitchVariation", &WeaponSounds::minPitchVariation);
}

}  // namespace ghast
