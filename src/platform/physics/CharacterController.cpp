/*
 * Moves a character capsule through the world's PhysicsSystem and describes its shape. SimpleMove
 * adds gravity on top of Move, carrying the fall speed from call to call and reading the grounded
 * state the previous Move left behind. It is therefore meant to run once per frame, since each
 * call applies a full frame's delta time.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflection/Registration.h"

namespace ghast {

int CharacterController::Move(const Vector3& motion) {
  return PhysicsSystem::Of(world()).MoveController(*this, motion);
}

bool CharacterController::SimpleMove(const Vector3& speedPerSecond) {
  const float dt = world().time().deltaTime();
  PhysicsSystem& physics = PhysicsSystem::Of(world());
  // Falling builds up while in the air and starts again from nothing on landing.
  fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + physics.gravity().y * dt;
  // The caller's vertical speed is dropped; height comes from the fall speed alone.
  Vector3 motion(speedPerSecond.x, 0.0f, speedPerSecond.z);
  motion *= dt;
  // While grounded the fall speed is 0, so the cap supplies a small downward push to meet the
  // floor again. With gravity -10 and dt 0.02, the first airborne call gives speed -0.2 and a drop
  // of 0.004.
  motion.y = std::min(fallSpeed_ * dt, -0.001f);
  Move(motion);
  return isGrounded();
}

ShapeDesc CharacterController::DescribeScaled(const Vector3& lossyScale) const {
  const Vector3 s = glm::abs(lossyScale);
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  // The axis is fixed to Y, so only X and Z scale widen the radius.
  d.axis = 1;
  d.radius = std::abs(radius) * std::max(s.x, s.z);
  d.height = std::max(std::abs(height) * s.y, 2.0f * d.radius);
  return d;
}

GHAST_REGISTER_COMPONENT(CharacterController) {
  type.Base<Collider>();
  type.Field("center", &CharacterController::center);
  type.Field("radius", &CharacterController::radius);
  type.Field("height", &CharacterController::height);
  type.Field("stepOffset", &CharacterController::stepOffset);
  type.Field("slopeLimit", &CharacterController::slopeLimit);
  type.Field("skinWidth", &CharacterController::skinWidth);
  type.Field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace ghast
