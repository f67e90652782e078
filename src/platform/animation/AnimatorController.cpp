/*
 * Turns an authored animator controller into a form that runs by number: parameter, state and bone
 * names are resolved to indices, and what does not resolve is recorded as a problem. OnLoaded does
 * this in one pass whose order matters, because the Find methods read tables the pass is still
 * filling: parameters are indexed before layers, and a layer's states before its transitions. A
 * problem does not stop the pass, so one load reports everything it finds, but a single one leaves
 * prepared_ false. The registrations at the end name the authored fields; the derived ones are
 * left out, since OnLoaded computes them.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Log.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Equals and NotEqual accept Int only, so an equality test on a Float parameter is refused, while
// Greater and Less take either number kind. The final return is reached only by a value outside
// the enum.
bool ModeFits(Mode mode, Type type) {
  switch (mode) {
    case Mode::If:
    case Mode::IfNot:
      return type == Type::Bool || type == Type::Trigger;
    case Mode::Greater:
    case Mode::Less:
      return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEqual:
      return type == Type::Int;
  }
  return false;
}

}  // namespace

// `where` is a path built from the registered field names, such as "/layers/0/states/2/name", and
// is put under "/fields". Renaming a registered field means changing the matching path in OnLoaded
// too. The error is logged before it is moved into problems_, as the move empties it.
void AnimatorController::Problem(const std::string& where, const std::string& what) {
  ContentError e{path().empty() ? std::string("(animator controller)") : path(), "/fields" + where,
                 what};
  Log::EngineError(e.ToString());
  problems_.push_back(std::move(e));
}

// Gives a bone name its slot, adding one at first sight. Slots are numbered in order of first use
// and shared by all layers: if one clip keys A and B and the next keys B and C, their slots are 0,
// 1 and 1, 2.
int AnimatorController::SlotOf(const std::string& bone) {
  for (std::size_t i = 0; i < boneSlots_.size(); ++i)
    if (boneSlots_[i] == bone) return static_cast<int>(i);
  boneSlots_.push_back(bone);
  return static_cast<int>(boneSlots_.size()) - 1;
}

// Leaves `slots` parallel to the clip's `bones`: entry i is the slot of track i. Without a clip
// the list ends up empty, so nothing stays from an earlier load.
void AnimatorController::CollectTracks(const Ref<AnimationClip>& clip, std::vector<int>& slots) {
  slots.clear();
  if (const AnimationClip* c = clip.get())
    for (const BoneTrack& track : c->bones) slots.push_back(SlotOf(track.bone));
}

// Can run again on the same object: the tables and counts are reset first, and the indices kept
// inside states, transitions and conditions are overwritten on the way.
void AnimatorController::OnLoaded() {
  problems_.clear();
  parameterIndex_.clear();
  layerIndex_.clear();
  // One name table per layer, sized up front because FindState checks its layer argument against
  // this size.
  stateIndex_.assign(layers.size(), {});
  boneSlots_.clear();
  stateCount_ = 0;
  behaviourCount_ = 0;

  for (std::size_t p = 0; p < parameters.size(); ++p) {
    const std::string& name = parameters[p].name;
    // The empty test comes first, so an empty name never enters the index. With a duplicate,
    // emplace keeps the earlier entry and lookups go on finding the first parameter.
    if (name.empty() || !parameterIndex_.emplace(name, static_cast<int>(p)).second)
      Problem(
          "/parameters/" + std::to_string(p) + "/name",
          name.empty() ? "a parameter needs a name" : "a second parameter named '" + name + "'");
  }

  // Start with the standard name of every bone, then let the bindings override. If two bindings
  // name the same bone, the later one wins.
  boneNames_.assign(kHumanBoneCount, {});
  for (int b = 0; b < kHumanBoneCount; ++b)
    boneNames_[b] = std::string(HumanBoneName(static_cast<HumanBone>(b)));
  for (const HumanBoneBinding& binding : humanBones)
    boneNames_[static_cast<int>(binding.bone)] = binding.transform;

  // Resolves a transition list against one layer. Destinations are looked up in that layer alone,
  // so a transition cannot lead into another layer.
  auto checkTransitions = [&](std::vector<AnimatorStateTransition>& list, int layer,
                              const std::string& where) {
    for (std::size_t t = 0; t < list.size(); ++t) {
      AnimatorStateTransition& tr = list[t];
      const std::string at = where + "/" + std::to_string(t);
      tr.destinationIndex = FindState(layer, tr.destinationState);
      if (tr.destinationIndex < 0)
        Problem(at + "/destinationState", "no state named '" + tr.destinationState +
                                              "' in layer '" + layers[layer].name + "'");
      for (std::size_t c = 0; c < tr.conditions.size(); ++c) {
        AnimatorCondition& cond = tr.conditions[c];
        const std::string cat = at + "/conditions/" + std::to_string(c);
        cond.parameterIndex = FindParameter(cond.parameter);
        if (cond.parameterIndex < 0) {
          Problem(cat + "/parameter", "no parameter named '" + cond.parameter + "'");
        } else if (!ModeFits(cond.mode, parameters[cond.parameterIndex].type)) {
          Problem(cat + "/mode",
                  "this test does not apply to the parameter '" + cond.parameter + "'");
          // A parameter of the wrong kind is marked like a missing one, so -1 covers both cases.
          cond.parameterIndex = -1;
        }
      }
    }
  };

  for (std::size_t l = 0; l < layers.size(); ++l) {
    AnimatorControllerLayer& layer = layers[l];
    const std::string lat = "/layers/" + std::to_string(l);
    if (!layerIndex_.emplace(layer.name, static_cast<int>(l)).second)
      Problem(lat + "/name", "a second layer named '" + layer.name + "'");
    if (layer.states.empty()) Problem(lat + "/states", "a layer needs at least one state");
    // A separate loop from the one below, because a transition may name a state that comes later
    // in the list; all names must be indexed before any transition is checked.
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      const std::string& name = layer.states[s].name;
      if (name.empty() || !stateIndex_[l].emplace(name, static_cast<int>(s)).second)
        Problem(lat + "/states/" + std::to_string(s) + "/name",
                name.empty() ? "a state needs a name" : "a second state named '" + name + "'");
    }
    // An empty defaultState means the first state. An unknown name falls back to it as well, but
    // is also reported.
    layer.defaultStateIndex = 0;
    if (!layer.defaultState.empty()) {
      layer.defaultStateIndex = FindState(static_cast<int>(l), layer.defaultState);
      if (layer.defaultStateIndex < 0) {
        Problem(lat + "/defaultState", "no state named '" + layer.defaultState + "'");
        layer.defaultStateIndex = 0;
      }
    }
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& state = layer.states[s];
      const std::string sat = lat + "/states/" + std::to_string(s);
      // Animator::StringToHash uses the same hash function, so a hash made from "Run" or
      // "Base.Run" can be compared with these values.
      state.shortNameHash = AnimatorHash(state.name);
      state.fullPathHash = AnimatorHash(layer.name + "." + state.name);
      state.tagHash = AnimatorHash(state.tag);
      state.speedParameterIndex = -1;
      if (!state.speedParameter.empty()) {
        state.speedParameterIndex = FindParameter(state.speedParameter);
        // The index is tested before it is used, since -1 must not reach parameters[]. Afterwards
        // -1 stands for both no speed parameter and an unusable one.
        if (state.speedParameterIndex < 0 ||
            parameters[state.speedParameterIndex].type != Type::Float) {
          Problem(sat + "/speedParameter",
                  "no float parameter named '" + state.speedParameter + "'");
          state.speedParameterIndex = -1;
        }
      }
      BlendTree& blend = state.blendTree;
      blend.parameterIndex = -1;
      // A blend tree without children counts as absent, and its parameter name is not checked.
      if (!blend.children.empty()) {
        blend.parameterIndex = FindParameter(blend.parameter);
        if (blend.parameterIndex < 0 || parameters[blend.parameterIndex].type != Type::Float)
          Problem(sat + "/blendTree/parameter",
                  "no float parameter named '" + blend.parameter + "'");
        // Compares neighbours, so equal thresholds pass: 0, 0.5, 0.5 is accepted, while 0, 0.5,
        // 0.3 is reported at child 2.
        for (std::size_t c = 1; c < blend.children.size(); ++c)
          if (blend.children[c].threshold < blend.children[c - 1].threshold)
            Problem(sat + "/blendTree/children/" + std::to_string(c) + "/threshold",
                    "thresholds must not decrease");
        for (BlendTreeChild& child : blend.children) CollectTracks(child.clip, child.trackSlots);
      }
      CollectTracks(state.clip, state.clipTrackSlots);
      // With the Clip setting the looping follows one clip: the first child's if there is a blend
      // tree, otherwise the state's own. No clip means no loop.
      const AnimationClip* first =
          blend.children.empty() ? state.clip.get() : blend.children.front().clip.get();
      state.loops = state.loop == AnimatorStateLoop::Loop ||
                    (state.loop == AnimatorStateLoop::Clip && first && first->loop);
      // Behaviours are numbered in one run across all layers, and this is where the state's share
      // begins. States with 2, 0 and 1 behaviours begin at 0, 2 and 2, and the count ends at 3.
      state.behaviourBegin = behaviourCount_;
      behaviourCount_ += static_cast<int>(state.behaviours.size());
      checkTransitions(state.transitions, static_cast<int>(l), sat + "/transitions");
    }
    checkTransitions(layer.anyStateTransitions, static_cast<int>(l), lat + "/anyStateTransitions");
    stateCount_ += static_cast<int>(layer.states.size());
  }
  prepared_ = problems_.empty();
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(std::string_view name) const {
  auto it = layerIndex_.find(name);
  return it == layerIndex_.end() ? -1 : it->second;
}

// Tries the name as it stands, then as "Layer.State". In layer "Base", "Base.Run" is looked up
// again as "Run", unless a state is itself called "Base.Run". "Base." alone is too short for the
// second try and gives -1.
int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(stateIndex_.size())) return -1;
  const NameIndex& states = stateIndex_[layer];
  if (auto it = states.find(name); it != states.end()) return it->second;
  const std::string& layerName = layers[layer].name;
  if (name.size() > layerName.size() + 1 && name.substr(0, layerName.size()) == layerName &&
      name[layerName.size()] == '.') {
    if (auto it = states.find(name.substr(layerName.size() + 1)); it != states.end())
      return it->second;
  }
  return -1;
}

// Before OnLoaded has filled boneNames_ the standard name is returned. A bone outside the range
// gives an empty view. Otherwise the view points into boneNames_, which the next OnLoaded
// rewrites, so it should not be kept across a load.
std::string_view AnimatorController::BoneTransformName(HumanBone bone) const {
  const int b = static_cast<int>(bone);
  if (b < 0 || b >= kHumanBoneCount) return {};
  if (b < static_cast<int>(boneNames_.size())) return boneNames_[b];
  return HumanBoneName(bone);
}

GHAST_REGISTER_ENUM(AnimatorControllerParameterType,
                    {{"Float", AnimatorControllerParameterType::Float},
                     {"Int", AnimatorControllerParameterType::Int},
                     {"Bool", AnimatorControllerParameterType::Bool},
                     {"Trigger", AnimatorControllerParameterType::Trigger}});
GHAST_REGISTER_ENUM(AnimatorConditionMode, {{"If", AnimatorConditionMode::If},
                                            {"IfNot", AnimatorConditionMode::IfNot},
                                            {"Greater", AnimatorConditionMode::Greater},
                                            {"Less", AnimatorConditionMode::Less},
                                            {"Equals", AnimatorConditionMode::Equals},
                                            {"NotEqual", AnimatorConditionMode::NotEqual}});
GHAST_REGISTER_ENUM(AnimatorStateLoop, {{"Clip", AnimatorStateLoop::Clip},
                                        {"Loop", AnimatorStateLoop::Loop},
                                        {"Once", AnimatorStateLoop::Once}});

// The three defaults are registered side by side, whatever the parameter's type.
GHAST_REGISTER_RECORD(AnimatorControllerParameter) {
  type.Field("name", &AnimatorControllerParameter::name);
  type.Field("type", &AnimatorControllerParameter::type);
  type.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
  type.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
  type.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

// parameterIndex is not registered, because OnLoaded derives it from `parameter`.
GHAST_REGISTER_RECORD(AnimatorCondition) {
  type.Field("mode", &AnimatorCondition::mode);
  type.Field("parameter", &AnimatorCondition::parameter);
  type.Field("threshold", &AnimatorCondition::threshold);
}

GHAST_REGISTER_RECORD(AnimatorStateTransition) {
  type.Field("destinationState", &AnimatorStateTransition::destinationState);
  type.Field("conditions", &AnimatorStateTransition::conditions);
  type.Field("hasExitTime", &AnimatorStateTransition::hasExitTime);
  type.Field("exitTime", &AnimatorStateTransition::exitTime);
  type.Field("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration);
  type.Field("duration", &AnimatorStateTransition::duration);
  type.Field("offset", &AnimatorStateTransition::offset);
  type.Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

GHAST_REGISTER_RECORD(BlendTreeChild) {
  type.Field("clip", &BlendTreeChild::clip);
  type.Field("threshold", &BlendTreeChild::threshold);
  type.Field("timeScale", &BlendTreeChild::timeScale);
}

GHAST_REGISTER_RECORD(BlendTree) {
  type.Field("parameter", &BlendTree::parameter);
  type.Field("children", &BlendTree::children);
}

GHAST_REGISTER_RECORD(AnimatorState) {
  type.Field("name", &AnimatorState::name);
  type.Field("tag", &AnimatorState::tag);
  type.Field("clip", &AnimatorState::clip);
  type.Field("blendTree", &AnimatorState::blendTree);
  type.Field("speed", &AnimatorState::speed);
  type.Field("speedParameter", &AnimatorState::speedParameter);
  type.Field("loop", &AnimatorState::loop);
  type.Field("behaviours", &AnimatorState::behaviours);
  type.Field("transitions", &AnimatorState::transitions);
}

GHAST_REGISTER_RECORD(AnimatorControllerLayer) {
  type.Field("name", &AnimatorControllerLayer::name);
  type.Field("defaultWeight", &AnimatorControllerLayer::defaultWeight);
  type.Field("defaultState", &AnimatorControllerLayer::defaultState);
  type.Field("ikPass", &AnimatorControllerLayer::ikPass);
  type.Field("states", &AnimatorControllerLayer::states);
  type.Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
}

GHAST_REGISTER_RECORD(HumanBoneBinding) {
  type.Field("bone", &HumanBoneBinding::bone);
  type.Field("transform", &HumanBoneBinding::transform);
}

GHAST_REGISTER_ASSET(AnimatorController) {
  type.Field("parameters", &AnimatorController::parameters);
  type.Field("layers", &AnimatorController::layers);
  type.Field("humanBones", &AnimatorController::humanBones);
}

}  // namespace ghast
