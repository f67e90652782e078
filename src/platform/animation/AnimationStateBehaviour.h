#pragma once

namespace ghast {

class Animator;
struct AnimatorStateInfo;

// Game code attached by the author to a state of an animator controller. Each animator gets
// its own instances, copied from the controller's when the animator starts, so what a
// behaviour keeps between calls (a reference it fetched on entering) belongs to one zombie.
//
// The animator calls, in its animation step:
// - OnStateEnter in the step the state starts to play (a transition to it begins, or Play),
//   with its normalised time at that moment (the transition's offset, or Play's time);
// - OnStateUpdate in every later step in which the state plays, also while it is blended out
//   or in by a transition, after its time has advanced;
// - OnStateExit in the step it stops playing (the transition away from it ends, or Play cut it).
// Within one step the calls come as exits, then updates, then enters, layer by layer.
// A behaviour may set parameters or call Play on the animator; those take effect in the next
// step. Register a behaviour with GHAST_REGISTER_STATE_BEHAVIOUR (StateBehaviourRegistry.h).
class AnimationStateBehaviour {
 public:
  virtual ~AnimationStateBehaviour() = default;

  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int /*layerIndex*/) {}
};

}  // namespace ghast
