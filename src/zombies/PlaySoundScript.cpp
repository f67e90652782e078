/*
 * Starts a state's sound from the animator's own object, reading the stored volume at each entry.
 */
#include "zombies/PlaySoundScript.h"

#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace ghast {

void PlaySoundScript::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  AudioSource* source = animator.GetComponent<AudioSource>();
  if (!source) return;
  // Changes the source itself, so this clip and volume remain set on it after the sound ends.
  source->clip = soundClip;
  source->volume = animator.world().prefs().GetFloat("SoundVolume", 1.0f);
  source->Play();
}

GHAST_REGISTER_STATE_BEHAVIOUR(PlaySoundScript) {
  type.Field("soundClip", &PlaySoundScript::soundClip);
}

}  // namespace ghast
