#pragma once

#include <cstdint>

namespace ghast {

class Component;

// The engine-side steps of a frame, in the order they run (docs/engine.md lists the frame).
enum class FramePhase : std::uint8_t {
  SceneChanges,    // due scene loads take effect, before time advances
  FixedRoutines,   // in each fixed step, after FixedUpdate: routines waiting for a fixed step
  Physics,         // in each fixed step: the physics step and its buffered contacts
  Input,
  Timeline,
  AfterUpdate,     // routines whose wait is over, delayed calls
  Navigation,
  Animation,
  Tweens,
  Render,
  EndOfFrame,      // routines waiting for the end of the frame
  Count
};

enum class StopReason : std::uint8_t { Deactivated, Destroyed };

// An engine service owned by the World (routines, physics, navigation, tweens, ...). It runs in
// the phases it subscribed to, in subscription order.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void RunPhase(FramePhase /*phase*/) {}
  // The component's object went inactive, or the component is being destroyed: whatever the
  // system keeps for it (routines, tweens, agents) must stop. Called before OnDisable/OnDestroy.
  virtual void OnComponentStopped(Component& /*component*/, StopReason /*reason*/) {}
  // The world is shutting down; called before any object is destroyed.
  virtual void OnShutdown() {}
};

}  // namespace ghast
