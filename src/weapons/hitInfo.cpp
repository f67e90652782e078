/*
 * Plays out one impact on the object that was hit: first the effect, then a random clip through a
 * temporary audio source. Either part may be unset without stopping the other.
 */
#include "weapons/hitInfo.h"

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void hitInfo::onHit(Transform& hitTransform, const Vector3& hitPoint,
                    const Vector3& hitNormal) const {
  World& world = hitTransform.world();
  if (hitParticle)
    Instantiate(world, *hitParticle, hitPoint, LookRotation(hitNormal), &hitTransform);
  if (hitAudioClip.empty()) return;
  // The empty list has returned above, so there is at least one index to draw from.
  const int pick = world.random().Range(0, static_cast<int>(hitAudioClip.size()));
  const AssetRef<AudioClip>& clip = hitAudioClip[static_cast<std::size_t>(pick)];
  // A list entry may itself be unset; leaving here avoids adding a source with nothing to play.
  if (!clip) return;
  AudioSource* source = hitTransform.sceneObject().AddComponent<AudioSource>();
  source->playOnAwake = false;
  // Without an audio manager the clip still plays, just with no mixer group assigned.
  if (const AudioManager* audio = AudioManager::Instance.get())
    source->outputAudioMixerGroup = audio->envMixer;
  source->PlayOneShot(clip, 1.0f);
  // A wall shot a thousand times would otherwise carry a thousand sources.
  world.Destroy(source, clip->length());
}

GHAST_REGISTER_RECORD(hitInfo) {
  type.Field("hitTag", &hitInfo::hitTag);
  type.Field("hitParticle", &hitInfo::hitParticle);
  type.Field("hitAudioClip", &hitInfo::hitAudioClip);
}

}  // namespace ghast
