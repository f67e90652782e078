#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimatorStateTransition.h"
#include "platform/animation/BlendTree.h"
#include "platform/animation/StateBehaviourList.h"
#include "platform/core/Ref.h"

namespace ghast {

class AnimationClip;

// Whether a state loops: as its clip says (the first child's clip for a blend), or always, or
// never.
enum class AnimatorStateLoop { Clip, Loop, Once };

// One state of a layer: what it plays (a clip, or a blend when the blend tree has children),
// how fast (speed, times the float parameter `speedParameter` when one is named), its tag, its
// behaviours and the transitions out of it, tried in order. A state without a motion lasts 1 s.
struct AnimatorState {
  std::string name;
  std::string tag;
  Ref<AnimationClip> clip;
  BlendTree blendTree;
  float speed = 1.0f;
  std::string speedParameter;
  AnimatorStateLoop loop = AnimatorStateLoop::Clip;
  StateBehaviourList behaviours;
  std::vector<AnimatorStateTransition> transitions;

  // Filled when the controller is prepared.
  std::int32_t shortNameHash = 0;
  std::int32_t fullPathHash = 0;
  std::int32_t tagHash = 0;
  int speedParameterIndex = -1;
  bool loops = false;
  int behaviourBegin = 0;           // the first of its behaviours among the controller's
  std::vector<int> clipTrackSlots;  // the bone slot of each track of `clip`
};

}  // namespace ghast
