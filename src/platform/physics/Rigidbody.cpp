/*
 * Carries the game's calls on a body over to its Bullet counterpart. Calls that read or push the
 * body start at Live(), which wakes a dormant body and applies changed fields first, so they act
 * on the fields as they stand at that moment. Pushes and velocity writes do nothing while the body
 * is unregistered or kinematic. MovePosition and MoveRotation bypass Bullet and leave a request in
 * state_ for the physics system to pick up.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflection/Registration.h"

namespace ghast {

using physics::FromBt;
using physics::ToBt;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  PhysicsSystem::Of(world()).Register(*this);
}

void Rigidbody::OnDisable() {
  // Looks the system up instead of going through Of(): when the world has none, there is nothing
  // to leave.
  if (auto* system = world().GetSystem<PhysicsSystem>()) system->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  OnDisable();
}

// The Bullet body with this body's fields applied, or null while the body is not in the world.
btRigidBody* Rigidbody::Live() const {
  if (!state_.registered) return nullptr;
  if (auto* system = world().GetSystem<PhysicsSystem>()) {
    // Waking comes first, because a body dormant from the start has no Bullet body for the
    // settings to go to. Both calls may change the body, hence the casts: even a const getter such
    // as velocity() can bring it back into the simulation.
    system->WakeDormant(const_cast<Rigidbody&>(*this));
    system->ApplySettings(const_cast<Rigidbody&>(*this));
  }
  return state_.body.get();
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* rb = Live();
  return rb ? FromBt(rb->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& v) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  rb->setLinearVelocity(ToBt(v));
  // Bullet does not wake a sleeping body when its velocity is set, so without this the new
  // velocity would have no effect until something else woke it.
  rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* rb = Live();
  return rb ? FromBt(rb->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  rb->setAngularVelocity(ToBt(w));
  rb->activate(true);
}

Vector3 Rigidbody::position() const {
  btRigidBody* rb = Live();
  // While registered, the answer is Bullet's pose, which can be ahead of the transform; otherwise
  // the transform is all there is.
  return rb ? FromBt(rb->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
  btRigidBody* rb = Live();
  return rb ? FromBt(rb->getWorldTransform().getRotation()) : transform().rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Bullet keeps the origin of a body's world transform at its centre of mass, and that origin is
  // what position() reads.
  return position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: mass 2 and
      // acceleration 3 give force 6, which moves the body at 3 again. The floor keeps a zero or
      // negative mass from cancelling or reversing the push.
      rb->applyCentralForce(f * std::max(mass, 1e-4f));
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses Bullet's per-axis factor, so it is multiplied in here; an axis
      // with factor 0 gains nothing.
      rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
      break;
  }
  rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // The inverse of the inverse inertia is the inertia itself. Bullet divides it out again, so
      // the torque arrives as the angular acceleration asked for.
      rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      rb->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
      break;
  }
  rb->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  // Bullet takes the point relative to the centre of mass, in world axes; the offset is what turns
  // part of the push into spin.
  const btVector3 rel = ToBt(at) - rb->getWorldTransform().getOrigin();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(f * std::max(mass, 1e-4f), rel);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      // An impulse of velocity times mass changes the centre's velocity by f, while the spin it
      // adds still depends on the inertia.
      rb->applyImpulse(f * std::max(mass, 1e-4f), rel);
      break;
  }
  rb->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  const Vector3 body = FromBt(rb->getWorldTransform().getOrigin());
  Vector3 toBody = body - explosionPosition;
  const float distance = glm::length(toBody);
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // With force 50, radius 10 and distance 4 the falloff is 0.6 and the push 30. The distance is
  // taken from the real centre, not the lowered one.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  // The upwards modifier moves the apparent centre down, so the push lifts.
  Vector3 direction = body - (explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f));
  // A blast at the origin, a body at (3, 0, 0) and a modifier of 4 give (3, 4, 0), normalized to
  // (0.6, 0.8, 0). A body right on the apparent centre has no direction to normalize and is pushed
  // straight up.
  direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vector3(0, 1, 0);
  AddForce(direction * (explosionForce * falloff), mode);
}

// Only notes the target, so it also works before the body is registered, and a later call before
// the request is taken up replaces it.
void Rigidbody::MovePosition(const Vector3& p) {
  state_.movePosition = p;
  state_.hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  state_.moveRotation = q;
  state_.hasMoveRotation = true;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* rb = Live();
  return rb && !isKinematic && !rb->isActive();
}

void Rigidbody::WakeUp() {
  // A kinematic body is never asleep (nor woken) in the simulation's sense.
  if (btRigidBody* rb = Live(); rb && !isKinematic) rb->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* rb = Live();
  if (!rb || isKinematic) return;
  // The velocities are cleared before sleeping, or the body would resume its old motion when
  // woken.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->setActivationState(ISLAND_SLEEPING);
}

GHAST_REGISTER_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("constraints", &Rigidbody::constraints);
  type.Method("WakeUp", &Rigidbody::WakeUp);
  type.Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace ghast
