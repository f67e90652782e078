#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/HumanBone.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class AnimationClip;
struct AnimationEvent;
class AnimationStateBehaviour;
class AnimatorController;
struct AnimatorState;
struct AnimatorStateTransition;
class Transform;

// Plays an animator controller on its object. The AnimationSystem steps every active and
// enabled animator once a frame, in the animation phase (after navigation, before LateUpdate),
// with the frame's scaled time times `speed`. One step, layer by layer:
//   1. a Play or CrossFade asked for since the last step takes effect;
//   2. the playing states (and the one a transition blends in) advance;
//   3. transitions are tried against the time reached: any-state ones first, then the playing
//      state's own, in order; the first that holds fires and resets the triggers it tested;
// then, for the whole animator: state behaviour calls (AnimationStateBehaviour.h), clip events,
// root motion, bone poses, and the inverse-kinematics pass with the head look.
//
// The parameters, states and behaviour copies are made when the animator first needs them
// (its first enabling, or a setter called before that) and are kept while it is disabled or
// its object inactive; a new controller starts everything afresh.
class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  // ---- set by the author ----
  Ref<AnimatorController> controller;
  float speed = 1.0f;
  // Whether the animator moves its own transform by the clips' root motion. A component on the
  // same object that overrides OnRootMotion takes root motion over instead: it is called every
  // step (whatever this switch says), reads deltaPosition()/velocity(), and the animator moves
  // nothing itself.
  bool applyRootMotion = false;

  void OnEnable() override;
  void OnDisable() override;

  // ---- parameters ----
  // A name the controller lacks (or a parameter of another kind) logs one warning per name and
  // is otherwise ignored; getters then answer 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Stays set until a transition testing it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name);

  // ---- states ----
  // Jumps to the state at the next step. layer -1: the first layer that has the state.
  // normalizedTime kKeepTime: a state that already plays goes on, another starts at 0; any
  // other time (re)starts the state there, with its exit and enter calls.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Blends from what plays to the state over a share of the playing state's length (or
  // seconds), starting at the next step.
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                 float normalizedTime = kKeepTime);
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                            float normalizedTime = kKeepTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The state a transition blends in; all zeros outside a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);
  int layerCount();
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);
  static std::int32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

  // ---- root motion (of the last step) ----
  // World-space displacement the clips authored for the last step.
  Vector3 deltaPosition() const { return deltaPosition_; }
  // Rotation of the last step, in the object's own space (new rotation = old * delta).
  Quaternion deltaRotation() const { return deltaRotation_; }
  // deltaPosition over the frame's time (0 when the frame took no time).
  Vector3 velocity() const { return velocity_; }
  // Degrees per second about the object's own axes.
  Vector3 angularVelocity() const { return angularVelocity_; }

  // ---- bones and the head look ----
  // The descendant transform playing the bone, or null. Bones are found on the first step (or
  // first ask) after the controller is bound; Rebind finds them again after the figure changed.
  Transform* GetBoneTransform(HumanBone bone);
  void Rebind();
  // Meant for OnInverseKinematics: the look applies to this step only. Weights 0..1; clamp 0
  // lets the head turn freely, 0.5 up to 90 degrees, 1 not at all.
  void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float eyesWeight = 0.0f, float clampWeight = 0.5f);

  // One step (the AnimationSystem calls it; tests may too). `deltaTime` is the frame's.
  void Step(float deltaTime);

 private:
  friend class AnimationSystem;

  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  enum class RequestKind : std::uint8_t { None, Play, CrossFade };
  struct Request {
    RequestKind kind = RequestKind::None;
    int state = -1;
    float normalizedTime = kKeepTime;
    float duration = 0.0f;
    bool fixedDuration = true;
  };
  struct LayerRun {
    int current = 0;
    double currentTime = 0.0;
    int next = -1;
    double nextTime = 0.0;
    float transitionTime = 0.0f;
    float transitionDuration = 0.0f;
    float weight = 1.0f;
    bool enterPending = true;
    int entered = -1;  // the state that started in the step under way
    Request request;
  };
  enum class CallKind : std::uint8_t { Enter, Update, Exit };
  struct StateCall {
    CallKind kind;
    int layer;
    int state;
    AnimatorStateInfo info;
  };
  // One clip a state plays, with its share.
  struct Motion {
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
    float timeScale = 1.0f;
    const std::vector<int>* slots = nullptr;
  };
  struct Bone {
    Ref<Transform> transform;
    Quaternion rest{1.0f, 0.0f, 0.0f, 0.0f};
  };

  AnimatorController* Built();
  void Build(AnimatorController* c);
  void BindBones(const AnimatorController& c);
  int Parameter(std::string_view name, int kindMask, const char* what);
  void Warn(std::string_view key, const std::string& message);
  int ResolveLayerForState(std::string_view name, int layer, int& state);
  void Ask(std::string_view stateName, int layer, Request request);

  void StepLayer(const AnimatorController& c, int layer, float step, float frameTime);
  void ApplyRequest(const AnimatorController& c, int layer);
  bool TryTransitions(const AnimatorController& c, int layer, double from, double to);
  bool Holds(const AnimatorController& c, const AnimatorStateTransition& t, const AnimatorState& s,
             double from, double to) const;
  void Fire(const AnimatorController& c, int layer, const AnimatorStateTransition& t);
  void Advance(const AnimatorController& c, int layer, const AnimatorState& s, double& time,
               float step, float weight);
  void BeginTransition(const AnimatorController& c, int layer, int destination, double startTime,
                       float seconds);
  void Queue(CallKind kind, const AnimatorController& c, int layer, int state, double time);

  int Motions(const AnimatorState& s, Motion out[2]) const;
  float Length(const AnimatorState& s) const;
  float SpeedMultiplier(const AnimatorState& s) const;
  AnimatorStateInfo Info(const AnimatorController& c, int layer, int state, double time) const;

  // Each returns false when a callee destroyed, deactivated or disabled the animator, which
  // ends the step there.
  bool DispatchCalls(const AnimatorController& c);
  bool DispatchEvents();
  bool ApplyRootMotion(float frameTime);
  void ApplyPose(const AnimatorController& c);
  void AddPose(const AnimatorState& s, double time, float weight);
  void RunInverseKinematics(const AnimatorController& c);
  void ApplyLookAt();
  void TurnTowards(Transform& bone, float weight) const;
  bool Running() const { return IsAlive() && IsActiveAndEnabled(); }

  ObjectId builtFor_;
  bool built_ = false;
  bool bonesBound_ = false;
  bool stepping_ = false;
  std::vector<ParameterValue> parameters_;
  std::vector<LayerRun> layers_;
  std::vector<std::unique_ptr<AnimationStateBehaviour>> behaviours_;
  std::vector<StateCall> calls_;
  struct PendingEvent {
    const AnimationEvent* event;
    const AnimationClip* clip;
  };
  std::vector<PendingEvent> events_;
  std::unordered_set<std::string> warned_;

  // Bone poses: one slot per bone the controller's clips key.
  std::vector<Bone> slots_;
  std::vector<Vector4> poseSum_;
  std::vector<float> poseWeight_;
  std::vector<Quaternion> pose_;
  int boundSlots_ = 0;
  Bone humanBones_[kHumanBoneCount];

  Vector3 rootDelta_{0.0f};         // this step, object space
  Vector3 rootAngularDelta_{0.0f};  // degrees, object space
  Vector3 deltaPosition_{0.0f};
  Quaternion deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};

  Vector3 lookAtPosition_{0.0f};
  float lookAtWeight_ = 0.0f;
  float lookBodyWeight_ = 0.0f;
  float lookHeadWeight_ = 1.0f;
  float lookClampWeight_ = 0.5f;
  bool lookWasApplied_ = false;
  bool headPosed_ = false;  // a clip track writes the head (or body bone) every step
  bool bodyPosed_ = false;

  std::size_t systemSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace ghast
