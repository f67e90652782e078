#pragma once

#include "platform/animation/AnimationStateBehaviour.h"

namespace ghast {

// On the zombie's turn-on-the-spot states: takes the turn request ("ZombieTurn" back to 0) and
// holds "ZombieIsTurning" up until the turn ends, during which the AI does not steer.
class ZombieTurnOnSpot : public AnimationStateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace ghast
