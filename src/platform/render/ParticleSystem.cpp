/*
 * Emits, ages and moves a system's particles and ends the system when it has run out. Play and
 * Pause only change the state that Simulate reads each frame, and both Simulate and direct calls
 * of Emit create particles through EmitOne. The clock time_ and the fraction in emitAccumulator_
 * carry emission from one frame to the next. Enabling puts the system on the RenderSystem's list,
 * whose render phase calls Simulate.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) return;
    // A start from stopped rewinds the clock, so the start delay applies again, while leaving
    // Paused carries on at the same time and fraction. Particles still alive from an earlier run
    // are kept.
    if (p.state_ == State::Stopped) {
      p.time_ = 0.0;
      p.emitAccumulator_ = 0.0;
      p.emitting_ = true;
    }
    p.state_ = State::Playing;
  });
}

// Simulate goes on aging and moving the particles left here, but returns before its end-of-run
// check, so stopping by this call does not trigger stopAction.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleSystem& p) {
    p.state_ = State::Stopped;
    p.emitting_ = false;
    if (clear) p.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  // The count is read again after each birth, so the cap holds; births that do not fit are
  // dropped, and a negative count adds nothing.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Random& random = world().random();
  Vector3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
  if (shape == ParticleSystemShape::Cone) {
    const Vector2 disc = random.InsideUnitCircle();
    // One disc point sets both place and tilt: the centre shoots straight ahead and the rim leans
    // by the full angle. At 25 degrees the tangent is about 0.47, so rim point (1, 0) gives (0.47,
    // 0, 1) before normalising. The clamp stays short of 90 degrees, where the tangent has no
    // finite value.
    const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
    position = Vector3(disc * shapeRadius, 0.0f);
    direction = glm::normalize(Vector3(disc * spread, 1.0f));
  } else {
    position = random.InsideUnitSphere() * shapeRadius;
    const float length = glm::length(position);
    direction = length > 1e-6f ? position / length : random.OnUnitSphere();
  }
  // World particles are converted once, at birth, so later movement of the object does not carry
  // them along.
  if (simulationSpace == ParticleSimulationSpace::World) {
    position = transform().TransformPoint(position);
    direction = transform().TransformDirection(direction);
  }
  Particle p;
  p.position = position;
  p.velocity = direction * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.startLifetime = p.remainingLifetime = std::max(startLifetime, 1e-4f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused || dt <= 0.0f) return;

  std::erase_if(particles_, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    return p.remainingLifetime <= 0.0f;
  });
  Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  if (simulationSpace == ParticleSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }

  // Stopped systems get this far, which lets leftover particles fade out. Births come after the
  // motion step, so a new particle stays at its start point until the next call.
  if (state_ != State::Playing) return;
  const double before = time_;
  time_ += dt;
  if (emitting_) {
    // Only the part of this frame that lies after the start delay (and, for a system that does
    // not loop, before the end of its duration) emits.
    const double from = std::max(before, static_cast<double>(startDelay));
    double to = time_;
    if (!loop) to = std::min(to, static_cast<double>(startDelay) + duration);
    if (to > from) {
      emitAccumulator_ += (to - from) * std::max(0.0f, emissionRate);
      // The fraction is carried over so the rate holds at any frame length: at 10 per second and
      // 0.25 s frames, 2.5 gives 2 births and leaves 0.5, then 3.0 gives 3. The tiny addend keeps
      // rounding just below a whole number from delaying a birth.
      const int count = static_cast<int>(std::floor(emitAccumulator_ + 1e-9));
      emitAccumulator_ -= count;
      Emit(count);
    }
    if (!loop && time_ >= startDelay + duration) emitting_ = false;
  }
  // Wraps to the end of the delay, not to zero, so the delay is waited out once: with delay 1 and
  // duration 5, time 6.2 becomes 1.2.
  if (loop && duration > 0.0f && time_ >= startDelay + duration)
    time_ = startDelay + std::fmod(time_ - startDelay, static_cast<double>(duration));
  // An empty list alone is not the end, since births may still be due after the delay or between
  // two emissions.
  if (!emitting_ && particles_.empty()) {
    state_ = State::Stopped;
    if (stopAction == ParticleSystemStopAction::Destroy) world().Destroy(&sceneObject());
  }
}

void ParticleSystem::OnEnable() {
  world().GetOrAddSystem<RenderSystem>().Add(*this);
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Stop(false, true);
  if (auto* system = world().GetSystem<RenderSystem>()) system->Remove(*this);
}

GHAST_REGISTER_ENUM(ParticleSystemShape,
                    {{"Cone", ParticleSystemShape::Cone}, {"Sphere", ParticleSystemShape::Sphere}});
GHAST_REGISTER_ENUM(ParticleSimulationSpace, {{"Local", ParticleSimulationSpace::Local},
                                              {"World", ParticleSimulationSpace::World}});
GHAST_REGISTER_ENUM(ParticleSystemStopAction, {{"None", ParticleSystemStopAction::None},
                                               {"Destroy", ParticleSystemStopAction::Destroy}});

GHAST_REGISTER_COMPONENT(ParticleSystem) {
  type.Field("duration", &ParticleSystem::duration);
  type.Field("loop", &ParticleSystem::loop);
  type.Field("playOnAwake", &ParticleSystem::playOnAwake);
  type.Field("startDelay", &ParticleSystem::startDelay);
  type.Field("startLifetime", &ParticleSystem::startLifetime);
  type.Field("startSpeed", &ParticleSystem::startSpeed);
  type.Field("startSize", &ParticleSystem::startSize);
  type.Field("startColor", &ParticleSystem::startColor);
  type.Field("gravityModifier", &ParticleSystem::gravityModifier);
  type.Field("maxParticles", &ParticleSystem::maxParticles);
  type.Field("emissionRate", &ParticleSystem::emissionRate);
  type.Field("shape", &ParticleSystem::shape);
  type.Field("shapeAngle", &ParticleSystem::shapeAngle);
  type.Field("shapeRadius", &ParticleSystem::shapeRadius);
  type.Field("simulationSpace", &ParticleSystem::simulationSpace);
  type.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  type.Field("material", &ParticleSystem::material);
  type.Field("stopAction", &ParticleSystem::stopAction);
  type.Method("Play", &ParticleSystem::Play);
  type.Method("Pause", &ParticleSystem::Pause);
  type.Method("Clear", &ParticleSystem::Clear);
  type.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace ghast
