#pragma once

#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/core/Ref.h"

namespace ghast {

class GhastZombieStateManager;

// On the zombie's attack states: raises "isAttacking" while the state plays and holds the attack
// record's `canAttack` open while the state's normalised time is in [attackStartTime,
// attackEndTime). The window is measured against the time since the state began, so a looping
// attack opens it in its first loop only.
class ZombieAttack : public AnimationStateBehaviour {
 public:
  float attackStartTime = 0.0f;
  float attackEndTime = 0.0f;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

 private:
  // The zombie whose attack record (`attackBehaviour`) the window drives, fetched on every
  // entry; an animator without a zombie state manager opens no window.
  Ref<GhastZombieStateManager> _attackBehaviour;
};

}  // namespace ghast
