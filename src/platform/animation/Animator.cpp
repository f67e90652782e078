/*
 * Plays an animator controller on an object: runs a state machine per layer, blends the clips'
 * bone rotations and moves the object by root motion. Parameter, state and step methods go through
 * Built(), which rebuilds the run-time data when the controller changes. Step first advances all
 * layers, which only queue behaviour calls and clip events; then it dispatches these, applies root
 * motion, writes the pose and runs inverse kinematics. Play and CrossFade only leave a request in
 * the layer, which its next step carries out.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEventSender.h"
#include "platform/animation/AnimationStateBehaviour.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

using ParamType = AnimatorControllerParameterType;

// Gives each parameter type its own bit, so that Parameter() can accept several types with one
// mask; kBoolOrTrigger lets SetBool and GetBool work on triggers as well.
constexpr int Bit(ParamType t) {
  return 1 << static_cast<int>(t);
}
constexpr int kFloat = Bit(ParamType::Float);
constexpr int kInt = Bit(ParamType::Int);
constexpr int kBoolOrTrigger = Bit(ParamType::Bool) | Bit(ParamType::Trigger);
constexpr int kTrigger = Bit(ParamType::Trigger);

const Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A bone below `root`: by path when the name has a '/', else the first descendant (depth
// first, in sibling order) of that name; "" is the root itself.
Transform* FindBone(Transform& root, std::string_view name) {
  if (name.empty()) return &root;
  if (name.find('/') != std::string_view::npos) return root.Find(name);
  for (Transform* child : root.children()) {
    if (!child->IsAlive()) continue;
    if (child->sceneObject().name() == name) return child;
    if (Transform* found = FindBone(*child, name)) return found;
  }
  return nullptr;
}

// Share of the incoming state in a transition, from 0 to 1: 0.1 s into 0.4 s gives 0.25. A
// duration of 0 or less counts as finished, which also avoids the division.
float TransitionWeight(float time, float duration) {
  return duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
  world().GetOrAddSystem<AnimationSystem>().Add(*this);
  Built();
}

void Animator::OnDisable() {
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Remove(*this);
}

// ------------------------------------------------------------------ building

AnimatorController* Animator::Built() {
  AnimatorController* c = controller.get();
  const ObjectId id = c ? c->id() : ObjectId{};
  // During a step no rebuild takes place, because the step works on references into layers_,
  // calls_ and events_. If a behaviour swaps the controller, the id test below yields null until
  // the step is over, and the next call after that rebuilds.
  if ((!built_ || id != builtFor_) && !stepping_) Build(c);
  if (!c || c->id() != builtFor_ || !c->prepared()) return nullptr;
  return c;
}

void Animator::Build(AnimatorController* c) {
  built_ = true;
  // Recorded even when the controller is null or has faults, so that a failed build is not
  // repeated on every call.
  builtFor_ = c ? c->id() : ObjectId{};
  // Binding waits until Step or GetBoneTransform first needs the bones.
  bonesBound_ = false;
  parameters_.clear();
  layers_.clear();
  behaviours_.clear();
  calls_.clear();
  events_.clear();
  slots_.clear();
  if (!c) return;
  if (!c->prepared()) {
    Warn("(controller)", "Animator on '" + sceneObject().name() + "': its controller '" +
                             c->path() + "' has faults; nothing plays");
    return;
  }
  parameters_.resize(c->parameters.size());
  for (std::size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorControllerParameter& p = c->parameters[i];
    parameters_[i].f = p.defaultFloat;
    parameters_[i].i = p.defaultInt;
    parameters_[i].b = p.defaultBool;
  }
  layers_.resize(c->layers.size());
  for (std::size_t l = 0; l < c->layers.size(); ++l) {
    layers_[l].current = c->layers[l].defaultStateIndex;
    // The first layer is fixed at full weight; its defaultWeight is not read.
    layers_[l].weight = l == 0 ? 1.0f : c->layers[l].defaultWeight;
  }
  behaviours_.reserve(c->behaviourCount());
  // The clones lie in one flat array in layer and state order. DispatchCalls finds a state's own
  // through behaviourBegin, so this order must match the controller's numbering.
  for (const AnimatorControllerLayer& layer : c->layers)
    for (const AnimatorState& state : layer.states) state.behaviours.CloneInto(behaviours_);
  // Step clears these lists but keeps their capacity, so the reserve is made once per build; two
  // layers get room for 16 calls.
  calls_.reserve(layers_.size() * 6 + 4);
  events_.reserve(16);
  const std::size_t n = c->boneSlots().size();
  // These four arrays share one index, the controller's bone slot, and must keep the same size.
  slots_.assign(n, Bone{});
  poseSum_.assign(n, Vector4(0.0f));
  poseWeight_.assign(n, 0.0f);
  pose_.assign(n, kIdentity);
}

// Takes each bone's present local rotation as its rest rotation. Calling this, or Rebind, while
// the skeleton is posed makes that pose the new rest.
void Animator::BindBones(const AnimatorController& c) {
  bonesBound_ = true;
  Transform& root = transform();
  for (int b = 0; b < kHumanBoneCount; ++b) {
    Transform* t = FindBone(root, c.BoneTransformName(static_cast<HumanBone>(b)));
    // An empty transform name makes FindBone return the root, which counts as no bone here.
    if (t == &root) t = nullptr;
    humanBones_[b] = Bone{Ref<Transform>(t), t ? t->localRotation() : kIdentity};
  }
  boundSlots_ = 0;
  // These flags tell whether some slot writes the head or the body bone; ApplyLookAt puts back to
  // rest only those that no slot writes.
  headPosed_ = bodyPosed_ = false;
  const Transform* head = humanBones_[static_cast<int>(HumanBone::Head)].transform.get();
  const Transform* chest = humanBones_[static_cast<int>(HumanBone::Chest)].transform.get();
  const Transform* spine = humanBones_[static_cast<int>(HumanBone::Spine)].transform.get();
  // ApplyLookAt also prefers the chest to the spine. The two choices must agree, or bodyPosed_
  // would describe a different bone from the one being turned.
  const Transform* body = chest ? chest : spine;
  for (std::size_t s = 0; s < slots_.size(); ++s) {
    const std::string& name = c.boneSlots()[s];
    Transform* t = nullptr;
    // A track named after a human bone follows the controller's mapping, so a clip can drive
    // skeletons whose transforms have other names.
    if (auto bone = HumanBoneFromName(name))
      t = humanBones_[static_cast<int>(*bone)].transform.get();
    else
      t = FindBone(root, name);
    slots_[s] = Bone{Ref<Transform>(t), t ? t->localRotation() : kIdentity};
    if (t) {
      ++boundSlots_;
      headPosed_ = headPosed_ || t == head;
      bodyPosed_ = bodyPosed_ || t == body;
    }
  }
}

void Animator::Rebind() {
  if (AnimatorController* c = Built()) BindBones(*c);
}

Transform* Animator::GetBoneTransform(HumanBone bone) {
  const int b = static_cast<int>(bone);
  if (b < 0 || b >= kHumanBoneCount) return nullptr;
  AnimatorController* c = Built();
  if (!c) {
    // Without a controller the bones still go by their own names.
    Transform* t = FindBone(transform(), HumanBoneName(bone));
    return t == &transform() ? nullptr : t;
  }
  if (!bonesBound_) BindBones(*c);
  return humanBones_[b].transform.get();
}

// ------------------------------------------------------------------ parameters

void Animator::Warn(std::string_view key, const std::string& message) {
  // insert reports success only for a new key, so a mistake repeated every frame is logged once.
  // Parameter names share the set with state and event warnings, whose prefixes keep them apart.
  if (warned_.insert(std::string(key)).second) Log::Warning(message);
}

// Returns an index into parameters_, which runs parallel to the controller's own list, or -1 after
// a warning when the controller is not playable, the name is unknown or the type does not fit
// kindMask.
int Animator::Parameter(std::string_view name, int kindMask, const char* what) {
  AnimatorController* c = Built();
  if (!c) {
    Warn(name, "Animator on '" + sceneObject().name() + "' has no controller; parameter '" +
                   std::string(name) + "' ignored");
    return -1;
  }
  const int index = c->FindParameter(name);
  if (index < 0) {
    Warn(name, "Animator on '" + sceneObject().name() + "': parameter '" + std::string(name) +
                   "' does not exist");
    return -1;
  }
  if (!(kindMask & Bit(c->parameters[index].type))) {
    Warn(name, "Animator on '" + sceneObject().name() + "': parameter '" + std::string(name) +
                   "' is not " + what);
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Parameter(name, kFloat, "a float"); i >= 0) parameters_[i].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Parameter(name, kInt, "an integer"); i >= 0) parameters_[i].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Parameter(name, kBoolOrTrigger, "a boolean"); i >= 0) parameters_[i].b = value;
}
// A trigger is a stored boolean. It holds across steps until Fire clears it for a transition that
// tests it, unless game code resets it first.
void Animator::SetTrigger(std::string_view name) {
  if (const int i = Parameter(name, kTrigger, "a trigger"); i >= 0) parameters_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = Parameter(name, kTrigger, "a trigger"); i >= 0) parameters_[i].b = false;
}
float Animator::GetFloat(std::string_view name) {
  const int i = Parameter(name, kFloat, "a float");
  return i >= 0 ? parameters_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
  const int i = Parameter(name, kInt, "an integer");
  return i >= 0 ? parameters_[i].i : 0;
}
bool Animator::GetBool(std::string_view name) {
  const int i = Parameter(name, kBoolOrTrigger, "a boolean");
  return i >= 0 && parameters_[i].b;
}

// ------------------------------------------------------------------ states

int Animator::ResolveLayerForState(std::string_view name, int layer, int& state) {
  state = -1;
  AnimatorController* c = Built();
  if (c) {
    if (layer < 0) {
      for (int l = 0; l < static_cast<int>(layers_.size()); ++l)
        if ((state = c->FindState(l, name)) >= 0) return l;
    } else if (layer < static_cast<int>(layers_.size())) {
      if ((state = c->FindState(layer, name)) >= 0) return layer;
    }
  }
  Warn(std::string("state:") + std::string(name),
       "Animator on '" + sceneObject().name() + "': no state '" + std::string(name) + "'" +
           (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
  return -1;
}

void Animator::Ask(std::string_view stateName, int layer, Request request) {
  // The lookup writes the found index into the request, where Play and CrossFade leave -1. A
  // second request before the layer's next step replaces the first.
  const int l = ResolveLayerForState(stateName, layer, request.state);
  if (l >= 0) layers_[l].request = request;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Ask(stateName, layer, Request{RequestKind::Play, -1, normalizedTime, 0.0f, true});
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTime) {
  // The duration is a share of the current state's length, which ApplyRequest turns into seconds:
  // 0.25 of a 2 s state blends for 0.5 s.
  Ask(stateName, layer,
      Request{RequestKind::CrossFade, -1, normalizedTime, normalizedDuration, false});
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTime) {
  Ask(stateName, layer, Request{RequestKind::CrossFade, -1, normalizedTime, seconds, true});
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  AnimatorController* c = Built();
  if (!c || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  // Until a transition ends, `current` is still the state being left; the destination is in
  // `next`.
  const LayerRun& L = layers_[layer];
  return Info(*c, layer, L.current, L.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  AnimatorController* c = Built();
  if (!c || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const LayerRun& L = layers_[layer];
  return L.next >= 0 ? Info(*c, layer, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
  return Built() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         layers_[layer].next >= 0;
}

int Animator::layerCount() {
  return Built() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) {
  AnimatorController* c = Built();
  return c ? c->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) {
  return Built() && layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer].weight
                                                                           : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // The first layer always counts fully.
  if (Built() && layer > 0 && layer < static_cast<int>(layers_.size()))
    layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float /*eyes*/,
                               float clampWeight) {
  lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
  lookBodyWeight_ = std::clamp(bodyWeight, 0.0f, 1.0f);
  lookHeadWeight_ = std::clamp(headWeight, 0.0f, 1.0f);
  lookClampWeight_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

// ------------------------------------------------------------------ motions

int Animator::Motions(const AnimatorState& s, Motion out[2]) const {
  const BlendTree& tree = s.blendTree;
  if (tree.children.empty()) {
    if (const AnimationClip* clip = s.clip.get()) {
      out[0] = Motion{clip, 1.0f, 1.0f, &s.clipTrackSlots};
      return 1;
    }
    return 0;
  }
  const float p = tree.parameterIndex >= 0 ? parameters_[tree.parameterIndex].f : 0.0f;
  const auto& kids = tree.children;
  std::size_t a = 0, b = 0;
  float wb = 0.0f;
  // With thresholds 0, 2 and 6 and a parameter of 3, the second and third children blend and wb is
  // (3 - 2) / 4 = 0.25. At or beyond either end the outermost child plays alone.
  if (p <= kids.front().threshold) {
    a = b = 0;
  } else if (p >= kids.back().threshold) {
    a = b = kids.size() - 1;
  } else {
    while (b + 1 < kids.size() && kids[b + 1].threshold <= p) ++b;
    a = b;
    b = a + 1;
    const float span = kids[b].threshold - kids[a].threshold;
    wb = span > 0.0f ? (p - kids[a].threshold) / span : 1.0f;
  }
  int n = 0;
  auto add = [&](const BlendTreeChild& child, float w) {
    // Drops a child without a share: with the parameter exactly on a threshold, only the child at
    // that threshold remains.
    if (w <= 0.0f) return;
    // The time scale is kept above 0 because Length divides by it.
    if (const AnimationClip* clip = child.clip.get())
      out[n++] =
          Motion{clip, w, child.timeScale > 1e-4f ? child.timeScale : 1e-4f, &child.trackSlots};
  };
  add(kids[a], a == b ? 1.0f : 1.0f - wb);
  if (a != b) add(kids[b], wb);
  return n;
}

// Seconds one pass of the state takes at speed 1: the weighted mean of its clips' lengths, each
// divided by its time scale. A 1 s clip at weight 0.75 and a 2 s clip at 0.25 give 1.25 s. The
// result is never 0, because Advance divides by it; a state without clips lasts 1 s.
float Animator::Length(const AnimatorState& s) const {
  Motion m[2];
  const int n = Motions(s, m);
  if (n == 0) return 1.0f;
  float length = 0.0f, weight = 0.0f;
  for (int i = 0; i < n; ++i) {
    length += m[i].weight * m[i].clip->playbackLength() / m[i].timeScale;
    weight += m[i].weight;
  }
  // Dividing by the weights' sum makes up for a blend child that has no clip.
  length = weight > 0.0f ? length / weight : 1.0f;
  return length > 1e-4f ? length : 1e-4f;
}

float Animator::SpeedMultiplier(const AnimatorState& s) const {
  return s.speedParameterIndex >= 0 ? parameters_[s.speedParameterIndex].f : 1.0f;
}

AnimatorStateInfo Animator::Info(const AnimatorController& c, int layer, int state,
                                 double time) const {
  const AnimatorState& s = c.layers[layer].states[state];
  AnimatorStateInfo info;
  info.shortNameHash = s.shortNameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = static_cast<float>(time);
  info.length = Length(s);
  info.speed = s.speed;
  info.speedMultiplier = SpeedMultiplier(s);
  info.loop = s.loops;
  return info;
}

// ------------------------------------------------------------------ the step

void Animator::Step(float deltaTime) {
  AnimatorController* c = Built();
  // Advance adds to these two while the layers are stepped, so they start each step at zero.
  rootDelta_ = Vector3(0.0f);
  rootAngularDelta_ = Vector3(0.0f);
  if (!c || layers_.empty()) {
    // Without a playable controller, readers get no motion instead of the last step's values.
    deltaPosition_ = velocity_ = angularVelocity_ = Vector3(0.0f);
    deltaRotation_ = kIdentity;
    return;
  }
  if (!bonesBound_) BindBones(*c);
  calls_.clear();
  events_.clear();
  stepping_ = true;
  const float step = deltaTime * speed;
  // Every layer is stepped before any game code is called, so behaviours and event receivers find
  // all layers in their new state.
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) StepLayer(*c, l, step, deltaTime);
  // The order in this expression matters: each stage runs only if the one before it left the
  // animator running. A false result skips the pose and inverse kinematics but still reaches the
  // reset of stepping_, without which Built() would never rebuild again.
  const bool running = DispatchCalls(*c) && DispatchEvents() && ApplyRootMotion(deltaTime);
  if (running) {
    ApplyPose(*c);
    RunInverseKinematics(*c);
  }
  stepping_ = false;
}

void Animator::Queue(CallKind kind, const AnimatorController& c, int layer, int state,
                     double time) {
  // Marked before the early return, because StepLayer needs to know the entered state even when it
  // has no behaviours.
  if (kind == CallKind::Enter) layers_[layer].entered = state;
  if (c.layers[layer].states[state].behaviours.empty()) return;
  // The info is taken now, so a behaviour sees the time its state had when the call was queued,
  // not what the layer holds at dispatch.
  calls_.push_back(StateCall{kind, layer, state, Info(c, layer, state, time)});
}

void Animator::StepLayer(const AnimatorController& c, int l, float step, float /*frameTime*/) {
  LayerRun& L = layers_[l];
  const AnimatorControllerLayer& def = c.layers[l];
  L.entered = -1;
  // Comes before the pending first Enter, so a Play made before the first step changes the start
  // state, and only that state gets an Enter.
  if (L.request.kind != RequestKind::None) ApplyRequest(c, l);
  if (L.enterPending) {
    L.enterPending = false;
    Queue(CallKind::Enter, c, l, L.current, L.currentTime);
  }

  // Advance what plays; a state that started in this step starts from where it was put.
  int advancedCurrent = -1, advancedNext = -1;
  // The current state's time before it advances; TryTransitions needs the interval covered in this
  // step to see whether an exit time was passed.
  double from = L.currentTime;
  // Taken before transitionTime grows, so this step's root motion uses the shares from the start
  // of the step.
  const float tw = L.next >= 0 ? TransitionWeight(L.transitionTime, L.transitionDuration) : 0.0f;
  if (L.current != L.entered) {
    Advance(c, l, def.states[L.current], L.currentTime, step, 1.0f - tw);
    advancedCurrent = L.current;
  }
  if (L.next >= 0 && L.next != L.entered) {
    const double nextFrom = L.nextTime;
    Advance(c, l, def.states[L.next], L.nextTime, step, tw);
    advancedNext = L.next;
    // The absolute value lets a transition finish even when the animator's speed is negative.
    L.transitionTime += std::abs(step);
    if (L.transitionTime >= L.transitionDuration) {
      // The transition is over: the destination becomes current and keeps its time. `from`
      // switches to that state's own earlier time, so exit times are tested against its interval.
      // The state left gets an Exit, so it is struck off the updates.
      Queue(CallKind::Exit, c, l, L.current, L.currentTime);
      L.current = L.next;
      L.currentTime = L.nextTime;
      L.next = -1;
      from = nextFrom;
      advancedCurrent = -1;
    }
  }
  // A state entered in this step has not moved. An empty interval keeps a looping state's exit
  // time below 1 from counting as passed.
  if (L.current == L.entered) from = L.currentTime;

  TryTransitions(c, l, from, L.currentTime);

  // Compared with the layer again, because TryTransitions may have dropped or restarted a state:
  // an Update goes only to one that advanced, still plays and was not entered in this step.
  for (const int s : {advancedCurrent, advancedNext}) {
    if (s < 0 || s == L.entered) continue;
    if (s == L.current)
      Queue(CallKind::Update, c, l, s, L.currentTime);
    else if (s == L.next)
      Queue(CallKind::Update, c, l, s, L.nextTime);
  }
}

// Moves one state's time on and collects the events and root motion of that stretch. Time is
// normalised: 0.1 s on a 2 s state at speed 1 adds 0.05. A negative step or speed plays backwards.
void Animator::Advance(const AnimatorController& /*c*/, int layer, const AnimatorState& s,
                       double& time, float step, float weight) {
  const float effective = s.speed * SpeedMultiplier(s);
  const float length = Length(s);
  const double before = time;
  const double seconds = static_cast<double>(step) * effective;
  time += seconds / length;

  Motion m[2];
  const int n = Motions(s, m);
  if (n == 0) return;
  // Events come from the clip with the largest share of a blend.
  const Motion& lead = (n == 2 && m[1].weight > m[0].weight) ? m[1] : m[0];
  if (!lead.clip->events.empty()) {
    const AnimationClip* clip = lead.clip;
    // ForEachEventCrossed needs from <= to, so the bounds are swapped when playing backwards; the
    // events are then still visited in ascending time.
    if (time >= before)
      clip->ForEachEventCrossed(before, time, s.loops, [&](const AnimationEvent& e) {
        // Keeps a pointer into the clip's own list, which must therefore stay unchanged until
        // DispatchEvents has run.
        events_.push_back({&e, clip});
      });
    else
      clip->ForEachEventCrossed(time, before, s.loops, [&](const AnimationEvent& e) {
        events_.push_back({&e, clip});
      });
  }

  // Events are collected from each layer whatever the state's weight, but only the first layer
  // moves the object.
  if (layer != 0 || weight <= 0.0f || seconds == 0.0) return;
  // Share of the step the clip played: a clip that does not loop stops moving at its end.
  double share = 1.0;
  if (!s.loops) {
    if (before >= 1.0 && time >= 1.0) return;
    // A step from 0.9 to 1.1 has half of its way before the end, so the share is 0.5.
    if (time > 1.0) share = (1.0 - before) / (time - before);
  }
  // In a blend the clips play in step, each covering its own loop's distance per loop of the
  // state.
  Vector3 v(0.0f), w(0.0f);
  for (int i = 0; i < n; ++i) {
    // A clip covers its velocity times its playback length per loop, and the state's loop takes
    // `length` seconds. A child playing alone with a time scale of 2 gets a scale of 2: the same
    // distance in half the time.
    const float scale = m[i].weight * m[i].clip->playbackLength() / length;
    v += scale * m[i].clip->rootVelocity;
    w += scale * m[i].clip->rootAngularVelocity;
  }
  // `weight` is the state's share in a transition, so the motions of the outgoing and incoming
  // states add up to one blended motion.
  const float k = static_cast<float>(seconds * share) * weight;
  rootDelta_ += v * k;
  rootAngularDelta_ += w * k;
}

void Animator::ApplyRequest(const AnimatorController& c, int l) {
  LayerRun& L = layers_[l];
  const Request r = L.request;
  // Taken out of the layer before it is carried out, so a request runs only once.
  L.request = Request{};
  // Negative infinity stands for no start time given: a state already playing is left as it is,
  // and another one starts at 0.
  const bool keep = std::isinf(r.normalizedTime) && r.normalizedTime < 0.0f;
  const double start = keep ? 0.0 : r.normalizedTime;
  if (L.enterPending) {
    // Nothing has played yet: start straight at the asked state.
    L.current = r.state;
    L.currentTime = start;
    return;
  }
  // The state already plays alone and no time was given, so asking for it every frame does not
  // restart it.
  if (keep && r.state == L.current && L.next < 0) return;
  if (r.kind == RequestKind::Play || r.state == L.current) {
    // The state asked for is already blending in. The blend is cut short and the state keeps its
    // time, without a second Enter.
    if (keep && r.state == L.next) {
      Queue(CallKind::Exit, c, l, L.current, L.currentTime);
      L.current = L.next;
      L.currentTime = L.nextTime;
      L.next = -1;
      return;
    }
    // Cutting a blend stops both of its states, so each gets its own Exit before the new Enter.
    if (L.next >= 0) Queue(CallKind::Exit, c, l, L.next, L.nextTime);
    L.next = -1;
    Queue(CallKind::Exit, c, l, L.current, L.currentTime);
    L.current = r.state;
    L.currentTime = start;
    Queue(CallKind::Enter, c, l, L.current, L.currentTime);
    return;
  }
  const float seconds =
      r.fixedDuration ? r.duration : r.duration * Length(c.layers[l].states[L.current]);
  BeginTransition(c, l, r.state, start, seconds);
}

// Fires at most one transition, the first in list order that holds, so the order of the lists is
// their priority. Those from any state come first and may interrupt a running blend; the current
// state's own wait until the blend is over.
bool Animator::TryTransitions(const AnimatorController& c, int l, double from, double to) {
  LayerRun& L = layers_[l];
  const AnimatorControllerLayer& def = c.layers[l];
  const AnimatorState& current = def.states[L.current];
  const bool blending = L.next >= 0;
  for (const AnimatorStateTransition& t : def.anyStateTransitions) {
    if (t.destinationIndex < 0) continue;
    // During a blend the destination counts as the playing state. Otherwise a transition from any
    // state whose condition stays true would start its blend anew each step.
    const int playing = blending ? L.next : L.current;
    if (!t.canTransitionToSelf && t.destinationIndex == playing) continue;
    if (Holds(c, t, current, from, to)) {
      Fire(c, l, t);
      return true;
    }
  }
  if (blending) return false;
  for (const AnimatorStateTransition& t : current.transitions) {
    if (t.destinationIndex >= 0 && Holds(c, t, current, from, to)) {
      Fire(c, l, t);
      return true;
    }
  }
  return false;
}

// All conditions must hold, and so must the exit time if the transition has one; with neither, it
// holds at once.
bool Animator::Holds(const AnimatorController& c, const AnimatorStateTransition& t,
                     const AnimatorState& s, double from, double to) const {
  for (const AnimatorCondition& cond : t.conditions) {
    // A condition without a resolved parameter blocks the transition instead of being passed over.
    if (cond.parameterIndex < 0) return false;
    const ParameterValue& v = parameters_[cond.parameterIndex];
    const bool isInt = c.parameters[cond.parameterIndex].type == ParamType::Int;
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = number > cond.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = number < cond.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Equality is tested on the integer value, with the threshold rounded: 2.6 compares as 3.
        ok = v.i == static_cast<int>(std::lround(cond.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(std::lround(cond.threshold));
        break;
    }
    if (!ok) return false;
  }
  if (!t.hasExitTime) return true;
  const double e = t.exitTime;
  // Below 1 on a looping state the exit time comes round once a loop; else once for good.
  if (s.loops && e < 1.0) return std::floor(to - e) > std::floor(from - e);
  // Stays true once the time is reached, so a condition that becomes true later can still fire the
  // transition.
  return to >= e;
}

// Uses up the triggers the transition tests. Parameters are shared by the layers, which step in
// order, so a trigger taken by one layer is no longer set for those after it.
void Animator::Fire(const AnimatorController& c, int l, const AnimatorStateTransition& t) {
  for (const AnimatorCondition& cond : t.conditions)
    if (cond.parameterIndex >= 0 && c.parameters[cond.parameterIndex].type == ParamType::Trigger)
      parameters_[cond.parameterIndex].b = false;
  const AnimatorState& current = c.layers[l].states[layers_[l].current];
  const float seconds = t.hasFixedDuration ? t.duration : t.duration * Length(current);
  BeginTransition(c, l, t.destinationIndex, t.offset, seconds);
}

void Animator::BeginTransition(const AnimatorController& c, int l, int destination,
                               double startTime, float seconds) {
  LayerRun& L = layers_[l];
  if (L.next >= 0) {
    // Interrupted: the state that had the larger share stays, the other stops.
    if (TransitionWeight(L.transitionTime, L.transitionDuration) >= 0.5f) {
      Queue(CallKind::Exit, c, l, L.current, L.currentTime);
      L.current = L.next;
      L.currentTime = L.nextTime;
    } else {
      Queue(CallKind::Exit, c, l, L.next, L.nextTime);
    }
    L.next = -1;
  }
  // A state never blends with itself: going to the playing state restarts it at once.
  if (destination == L.current || seconds <= 0.0f) {
    Queue(CallKind::Exit, c, l, L.current, L.currentTime);
    L.current = destination;
    L.currentTime = startTime;
    Queue(CallKind::Enter, c, l, destination, startTime);
    return;
  }
  L.next = destination;
  L.nextTime = startTime;
  L.transitionTime = 0.0f;
  L.transitionDuration = seconds;
  Queue(CallKind::Enter, c, l, destination, startTime);
}

// ------------------------------------------------------------------ after the layers

bool Animator::DispatchCalls(const AnimatorController& c) {
  for (const CallKind pass : {CallKind::Exit, CallKind::Update, CallKind::Enter}) {
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      const StateCall call = calls_[i];
      if (call.kind != pass) continue;
      const AnimatorState& s = c.layers[call.layer].states[call.state];
      for (std::size_t k = 0; k < s.behaviours.size(); ++k) {
        AnimationStateBehaviour& b = *behaviours_[s.behaviourBegin + k];
        switch (pass) {
          case CallKind::Enter:
            b.OnStateEnter(*this, call.info, call.layer);
            break;
          case CallKind::Update:
            b.OnStateUpdate(*this, call.info, call.layer);
            break;
          case CallKind::Exit:
            b.OnStateExit(*this, call.info, call.layer);
            break;
        }
        if (!Running()) return false;
      }
    }
  }
  return true;
}

bool Animator::DispatchEvents() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const PendingEvent e = events_[i];
    // Events go out in the order the layers queued them. The warning key holds clip and method
    // name, so each such pair is reported once.
    if (!AnimationEventSender::Send(sceneObject(), *e.event))
      Warn("event:" + e.clip->name + ":" + e.event->functionName,
           "Animation event '" + e.event->functionName + "' of clip '" + e.clip->name +
               "' has no receiver on '" + sceneObject().name() + "'");
    if (!Running()) return false;
  }
  return true;
}

bool Animator::ApplyRootMotion(float frameTime) {
  Transform& t = transform();
  const Quaternion rotation = t.rotation();
  // The gathered motion is in the object's own space; its rotation before the move turns it into
  // world space.
  deltaPosition_ = rotation * rootDelta_;
  // The angular delta is an axis multiplied by degrees: (0, 3, 0) is 3 degrees about Y. A length
  // near 0 gives no axis to divide out, hence the identity.
  const float degrees = glm::length(rootAngularDelta_);
  deltaRotation_ = degrees > 1e-6f
                       ? glm::angleAxis(glm::radians(degrees), rootAngularDelta_ / degrees)
                       : kIdentity;
  // Divides by the frame's time, not the step scaled by `speed`, so the velocity is what the
  // object really moves at; a frame time of 0 gives zero velocity.
  velocity_ = frameTime > 0.0f ? deltaPosition_ / frameTime : Vector3(0.0f);
  angularVelocity_ = frameTime > 0.0f ? rootAngularDelta_ / frameTime : Vector3(0.0f);

  bool takenOver = false;
  SceneObject& o = sceneObject();
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component* comp = o.components()[i].get();
    if (comp == this || !comp->IsAlive() || !comp->Overrides(kPhaseRootMotion)) continue;
    // Set before the enabled test, so a disabled component that overrides OnRootMotion still keeps
    // the animator from moving the object itself.
    takenOver = true;
    if (!comp->IsActiveAndEnabled()) continue;
    comp->OnRootMotion();
    if (!Running()) return false;
  }
  // The position delta is already in world space and is added, while the rotation delta is about
  // the object's own axes and so multiplies on the right.
  if (!takenOver && applyRootMotion && (rootDelta_ != Vector3(0.0f) || degrees > 1e-6f))
    t.SetPositionAndRotation(t.position() + deltaPosition_, rotation * deltaRotation_);
  return true;
}

// Adds the state's bone rotations, scaled by weight, to poseSum_ and poseWeight_. ApplyPose clears
// both for each layer and turns the sums into rotations.
void Animator::AddPose(const AnimatorState& s, double time, float weight) {
  if (weight <= 0.0f) return;
  Motion m[2];
  const int n = Motions(s, m);
  for (int i = 0; i < n; ++i) {
    const AnimationClip& clip = *m[i].clip;
    const float seconds = clip.ClipTime(time, s.loops);
    const float w = weight * m[i].weight;
    for (std::size_t k = 0; k < clip.bones.size(); ++k) {
      // Maps the clip's track number to a bone slot, so the slot list needs an entry for each of
      // the clip's tracks.
      const int slot = (*m[i].slots)[k];
      if (!slots_[slot].transform) continue;
      const Quaternion q = clip.SampleBone(k, seconds);
      Vector4 v(q.x, q.y, q.z, q.w);
      // A quaternion and its negative are the same rotation but would cancel out when added, so
      // each one is flipped to the side of the sum so far.
      if (glm::dot(v, poseSum_[slot]) < 0.0f) v = -v;
      poseSum_[slot] += w * v;
      poseWeight_[slot] += w;
    }
  }
}

void Animator::ApplyPose(const AnimatorController& c) {
  if (boundSlots_ == 0) return;
  // Starts from rest, so a slot that no playing clip covers goes back to its rest rotation instead
  // of keeping the last pose.
  for (std::size_t s = 0; s < slots_.size(); ++s) pose_[s] = slots_[s].rest;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const LayerRun& L = layers_[l];
    const float layerWeight = l == 0 ? 1.0f : L.weight;
    if (layerWeight <= 0.0f) continue;
    std::fill(poseSum_.begin(), poseSum_.end(), Vector4(0.0f));
    std::fill(poseWeight_.begin(), poseWeight_.end(), 0.0f);
    const auto& states = c.layers[l].states;
    const float tw = L.next >= 0 ? TransitionWeight(L.transitionTime, L.transitionDuration) : 0.0f;
    AddPose(states[L.current], L.currentTime, 1.0f - tw);
    if (L.next >= 0) AddPose(states[L.next], L.nextTime, tw);
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      if (poseWeight_[s] <= 0.0f) continue;
      const Vector4 v = glm::normalize(poseSum_[s]);
      // The sum is stored as x, y, z, w, while the quaternion's constructor takes w first.
      const Quaternion q(v.w, v.x, v.y, v.z);
      // How far this layer replaces the pose below it. A bone keyed only by a state with a share
      // of 0.3, on a layer of weight 0.5, is covered by 0.15 and keeps the rest from the layers
      // below.
      const float cover = std::min(1.0f, poseWeight_[s]) * layerWeight;
      pose_[s] = cover >= 1.0f ? q : glm::slerp(pose_[s], q, cover);
    }
  }
  for (std::size_t s = 0; s < slots_.size(); ++s)
    if (Transform* t = slots_[s].transform.get()) t->SetLocalRotation(pose_[s]);
}

void Animator::RunInverseKinematics(const AnimatorController& c) {
  // The look weight lasts for one step: a component has to set it again in OnInverseKinematics, or
  // ApplyLookAt finds 0.
  lookAtWeight_ = 0.0f;
  SceneObject& o = sceneObject();
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    if (l != 0 && !c.layers[l].ikPass) continue;
    for (std::size_t i = 0; i < o.components().size(); ++i) {
      Component* comp = o.components()[i].get();
      if (comp == this || !comp->IsAlive() || !comp->Overrides(kPhaseInverseKinematics) ||
          !comp->IsActiveAndEnabled())
        continue;
      comp->OnInverseKinematics(l);
      if (!Running()) return;
    }
  }
  ApplyLookAt();
}

// Turns the bone's forward axis towards lookAtPosition_ by the shortest arc, first limited and
// then weighted. A target 120 degrees away with a clamp weight of 0.5 is limited to 90, and a
// weight of 0.5 makes that 45.
void Animator::TurnTowards(Transform& bone, float weight) const {
  const Vector3 to = lookAtPosition_ - bone.position();
  if (weight <= 0.0f || glm::length(to) < 1e-4f) return;
  const Quaternion current = bone.rotation();
  const Vector3 forward = current * axes::kForward;
  const Vector3 dir = glm::normalize(to);
  // Rounding can push the dot product just past 1, where acos would return NaN.
  const float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, dir), -1.0f, 1.0f)));
  if (angle < 1e-3f) return;
  Vector3 axis = glm::cross(forward, dir);
  // With the target straight behind, the cross product vanishes and gives no axis, so the bone
  // turns about its own up axis.
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : current * axes::kUp;
  const float limit = 180.0f * (1.0f - lookClampWeight_);
  const float turn = std::min(angle, limit) * weight;
  // The axis is in world space, so the turn multiplies on the left.
  bone.SetRotation(glm::angleAxis(glm::radians(turn), axis) * current);
}

void Animator::ApplyLookAt() {
  Bone& head = humanBones_[static_cast<int>(HumanBone::Head)];
  Bone& chest = humanBones_[static_cast<int>(HumanBone::Chest)];
  Bone& body = chest.transform ? chest : humanBones_[static_cast<int>(HumanBone::Spine)];
  const bool active = lookAtWeight_ > 0.0f && (head.transform || body.transform);
  // Runs once more after a look has ended, so that bones no clip writes return to rest instead of
  // staying turned.
  if (!active && !lookWasApplied_) return;
  // The look is laid on the pose of this step: bones no clip writes go back to rest first.
  if (Transform* t = body.transform.get(); t && !bodyPosed_) t->SetLocalRotation(body.rest);
  if (Transform* t = head.transform.get(); t && !headPosed_) t->SetLocalRotation(head.rest);
  lookWasApplied_ = active;
  if (!active) return;
  // The body turns first, since a head below it in the hierarchy is carried along and must measure
  // its own turn from where it ends up.
  if (Transform* t = body.transform.get()) TurnTowards(*t, lookAtWeight_ * lookBodyWeight_);
  if (Transform* t = head.transform.get()) TurnTowards(*t, lookAtWeight_ * lookHeadWeight_);
}

GHAST_REGISTER_COMPONENT(Animator) {
  type.Field("controller", &Animator::controller);
  type.Field("speed", &Animator::speed);
  type.Field("applyRootMotion", &Animator::applyRootMotion);
  type.Method("SetTrigger", &Animator::SetTrigger);
  type.Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace ghast
