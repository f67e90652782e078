#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflection/AssetRef.h"
#include "platform/render/Material.h"

namespace ghast {

enum class ParticleSystemShape { Cone, Sphere };
enum class ParticleSimulationSpace { Local, World };
// What a system that ends by itself (it does not loop and its last particle died) does then:
// nothing, or destroy its object (one-off effects such as impacts, which nobody else removes).
enum class ParticleSystemStopAction { None, Destroy };

struct Particle {
  // In the system's space: relative to its transform when simulated locally, else the world.
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  Color color = Color::White();
  float size = 1.0f;
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
};

// Sparks, blood and muzzle flashes. Simulated every frame in the render phase whether or not
// anything is drawn, on game time (or unscaled time when asked), with the world's random
// generator, so the particle count is real and the same for the same seed.
//
// States: stopped → Play → playing (emitting for `duration`, or for ever when looping) → a
// system that does not loop stays playing until its last particle dies, then stops. Stop ends
// the emission at once; living particles fade out on their own unless it is asked to clear.
// Emit works in every state. Deactivating the object clears the system; activating it plays
// again when `playOnAwake` is set.
class ParticleSystem final : public Component {
 public:
  ParticleSystem() { hasEnabledSwitch_ = false; }

  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  // Seconds after Play before the first emission.
  float startDelay = 0.0f;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  // Times the world's gravity (9.81 m/s² down).
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  // Particles per second while emitting.
  float emissionRate = 10.0f;
  // Cone: from a disc of `shapeRadius` along the object's forward, spread by `shapeAngle`
  // degrees. Sphere: from inside a ball of `shapeRadius`, outwards.
  ParticleSystemShape shape = ParticleSystemShape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool useUnscaledTime = false;
  AssetRef<Material> material;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

  // With `withChildren`, the same call reaches every particle system below this object.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Adds `count` particles at once (no more than maxParticles alive).
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  // Stopped and without a living particle.
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds since Play (within the current loop).
  float time() const { return static_cast<float>(time_); }

  // Called by the render system once a frame.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEach(bool withChildren, F&& f);
  void EmitOne();

  State state_ = State::Stopped;
  bool emitting_ = false;
  double time_ = 0.0;
  double emitAccumulator_ = 0.0;
  std::vector<Particle> particles_;
};

}  // namespace ghast
