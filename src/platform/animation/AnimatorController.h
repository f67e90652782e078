#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimatorControllerLayer.h"
#include "platform/animation/AnimatorControllerParameter.h"
#include "platform/animation/HumanBoneBinding.h"
#include "platform/reflection/ContentError.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {

// A state machine for animators (content/animators/*.json, a data asset of type
// "AnimatorController"): parameters, layers of states and transitions, and the names of the
// humanoid bones. Shared by every animator that plays it and never changed while they do; each
// animator keeps its own parameter values, states and behaviour copies.
class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;
  std::vector<HumanBoneBinding> humanBones;

  // Resolves names (states, parameters) into indices and collects the bones the clips key;
  // every fault is an engine error naming the file and the place. Controllers made in code call
  // it once they are filled (and again after changing them, before any animator starts).
  void OnLoaded() override;
  bool prepared() const { return prepared_; }
  // The faults the last preparation found (also logged as engine errors).
  const std::vector<ContentError>& problems() const { return problems_; }

  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
  // A state by its name or by "Layer.State"; -1 when the layer has none of that name.
  int FindState(int layer, std::string_view name) const;
  // States of all layers, numbered layer by layer.
  int stateCount() const { return stateCount_; }
  int behaviourCount() const { return behaviourCount_; }
  // The distinct bones (BoneTrack::bone) keyed by any clip of the controller.
  const std::vector<std::string>& boneSlots() const { return boneSlots_; }
  // The transform name that plays a humanoid bone (the bone's own name unless mapped).
  std::string_view BoneTransformName(HumanBone bone) const;

 private:
  void Problem(const std::string& where, const std::string& what);
  int SlotOf(const std::string& bone);
  void CollectTracks(const Ref<AnimationClip>& clip, std::vector<int>& slots);

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using NameIndex = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

  bool prepared_ = false;
  std::vector<ContentError> problems_;
  NameIndex parameterIndex_;
  NameIndex layerIndex_;
  std::vector<NameIndex> stateIndex_;
  int stateCount_ = 0;
  int behaviourCount_ = 0;
  std::vector<std::string> boneSlots_;
  std::vector<std::string> boneNames_;  // by HumanBone
};

}  // namespace ghast
