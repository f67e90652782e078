#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace ghast {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

// The lifecycle calls a component may override, as bits. The engine visits a component in a
// phase only when its class overrides that call (found at compile time by `PhaseMaskOf`).
enum ComponentPhase : std::uint32_t {
  kPhaseStart = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseUpdate = 1u << 2,
  kPhaseLateUpdate = 1u << 3,
  kPhaseTrigger = 1u << 4,
  kPhaseCollision = 1u << 5,
  kPhaseRootMotion = 1u << 6,
  kPhaseInverseKinematics = 1u << 7,
  kPhaseQuit = 1u << 8,
  // Within the two above: the class overrides OnTriggerStay / OnCollisionStay (contacts that
  // last are told only to those).
  kPhaseTriggerStay = 1u << 9,
  kPhaseCollisionStay = 1u << 10,
};

// Indices of the per-frame walks a component can sit in.
enum class WalkList : std::uint8_t { FixedUpdate, Update, LateUpdate, Count };

// A piece of behaviour on a scene object. The engine calls the virtual hooks below at fixed
// moments (docs/engine.md has the frame): OnCreate once, when the object is first active;
// OnEnable each time the component becomes active and enabled; Start once before its first fixed
// step or update; OnDisable and OnDestroy only after OnEnable and OnCreate ran. Overrides must
// be public so that the engine can see which phases a class takes part in.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  // Components without an enabled switch report true and ignore SetEnabled.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool started() const { return started_; }
  // True from the moment Destroy reached this component (queued or done).
  bool IsDestroying() const { return destroyQueued_ || !IsAlive(); }

  std::uint32_t phases() const { return phases_; }
  bool Overrides(ComponentPhase phase) const { return (phases_ & phase) != 0; }

  // The name of the most derived type, as registered with the content layer (empty for
  // unregistered types). Answered by the type registry; overriding it is not needed.
  virtual const char* TypeName() const;

  template <class T>
  T* GetComponent() const;

  // ---- timed routines and delayed calls (platform/routines, docs/routines.md) ----
  // Runs the routine at once up to its first wait; it then resumes once per frame until it
  // ends, is stopped, or this component's object is deactivated or destroyed. Disabling the
  // component does not stop it. Refused (with a warning) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls `call` after `seconds` of game time (never in this frame). Pending calls survive
  // deactivation and are dropped when the component is destroyed.
  void Invoke(std::function<void()> call, double seconds);
  // The same for a method registered on this component's type, by name (an unknown name is an
  // engine error and nothing is scheduled).
  void Invoke(const std::string& methodName, double seconds);
  void CancelInvoke(const std::string& methodName);
  bool IsInvoking(const std::string& methodName) const;
  void CancelInvoke();
  bool IsInvoking() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // Called by the animator on its object when this component takes root motion over.
  virtual void OnRootMotion() {}
  virtual void OnInverseKinematics(int /*layerIndex*/) {}
  // When the application quits, before anything is destroyed.
  virtual void OnQuit() {}

 protected:
  // Classes without an enabled switch (the transform) turn it off.
  bool hasEnabledSwitch_ = true;

 private:
  friend class World;
  friend class SceneObject;
  template <class T>
  friend std::unique_ptr<T> NewComponent();

  SceneObject* object_ = nullptr;
  std::uint32_t phases_ = 0;
  std::int32_t walkSlot_[static_cast<int>(WalkList::Count)] = {-1, -1, -1};
  bool enabled_ = true;
  bool created_ = false;      // OnCreate ran
  bool enableCalled_ = false; // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

// Game components derive from Behaviour: a component with an enabled switch.
class Behaviour : public Component {};

// Which lifecycle calls T overrides. `&T::Update` names Component::Update exactly when no class
// between Component and T declares an Update of its own.
template <class T>
constexpr std::uint32_t PhaseMaskOf() {
  static_assert(std::is_base_of_v<Component, T>);
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= kPhaseStart;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= kPhaseFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kPhaseLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    mask |= kPhaseTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
    mask |= kPhaseTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                void (Component::*)(const Collision&)> ||
                !std::is_same_v<decltype(&T::OnCollisionStay),
                                void (Component::*)(const Collision&)> ||
                !std::is_same_v<decltype(&T::OnCollisionExit),
                                void (Component::*)(const Collision&)>)
    mask |= kPhaseCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay),
                                void (Component::*)(const Collision&)>)
    mask |= kPhaseCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnRootMotion), void (Component::*)()>)
    mask |= kPhaseRootMotion;
  if constexpr (!std::is_same_v<decltype(&T::OnInverseKinematics), void (Component::*)(int)>)
    mask |= kPhaseInverseKinematics;
  if constexpr (!std::is_same_v<decltype(&T::OnQuit), void (Component::*)()>) mask |= kPhaseQuit;
  return mask;
}

// A new, unattached component of type T that knows which phases it takes part in. Every
// component the engine creates (AddComponent, the content loader, copies) comes from here.
template <class T>
std::unique_ptr<T> NewComponent() {
  auto component = std::make_unique<T>();
  component->phases_ = PhaseMaskOf<T>();
  return component;
}

}  // namespace ghast
