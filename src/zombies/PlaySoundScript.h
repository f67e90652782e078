#pragma once

#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

// Plays a clip on the audio source of the animator's object when its state starts. The volume is
// the stored "SoundVolume" when the player has one, else full: the source's mixer group already
// carries the effects volume of the settings.
class PlaySoundScript : public AnimationStateBehaviour {
 public:
  AssetRef<AudioClip> soundClip;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};

}  // namespace ghast
