#pragma once

#include "platform/animation/AnimationStateBehaviour.h"

namespace ghast {

// On the armed enemy's hit-reaction states: holds "DisableMotion" up while the state plays and
// lets go of the enemy's left-hand grip on its weapon; leaving the state clears "DisableMotion".
class ShooterAI_MotionToggle : public AnimationStateBehaviour {
 public:
  bool disableMotionWhileHit = true;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

 private:
  // The armed enemy (the shooter kit's ShooterAIStateManager on the animator's object) clears
  // its `setHandsIK` flag here; an animator without one is left alone.
  static void ReleaseHandsIK(Animator& animator);
};

}  // namespace ghast
