#pragma once

#include "platform/physics/Collider.h"

namespace ghast {

// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

// The character capsule: an upright capsule moved only by Move, which slides along what it
// meets instead of passing through. It meets the solid colliders whose layers its own layer
// meets, climbs steps up to `stepOffset`, walks slopes up to `slopeLimit` degrees and stands on
// what it lands on. Triggers and other bodies see it as a kinematic body.
class CharacterController : public Collider {
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  // Moves by `motion` (world space, metres) at once, sliding along walls and floors, and
  // returns the sides that touched. The transform holds the new position on return.
  int Move(const Vector3& motion);
  // Moves at `speedPerSecond` over the frame's delta time, with gravity; true when grounded.
  bool SimpleMove(const Vector3& speedPerSecond);

  // Whether the last Move ended standing on something.
  bool isGrounded() const { return (collisionFlags_ & kCollidedBelow) != 0; }
  int collisionFlags() const { return collisionFlags_; }
  // The distance the last Move covered over the delta time it ran in.
  Vector3 velocity() const { return velocity_; }

  ShapeDesc DescribeScaled(const Vector3& lossyScale) const override;

 private:
  friend class PhysicsSystem;
  int collisionFlags_ = kCollidedNone;
  Vector3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;
};

}  // namespace ghast
