#pragma once

#include "platform/animation/AnimationStateBehaviour.h"

namespace ghast {

// On the zombie's hit-reaction states: holds the animator boolean "DisableMotion" up while the
// state plays, which stuns the zombie (GhastZombieHealth::ZombieGotHit). Leaving the state
// always clears it, also when the state did not raise it.
class ToggleZombieMotion : public AnimationStateBehaviour {
 public:
  bool disableMotionWhileHit = true;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace ghast
