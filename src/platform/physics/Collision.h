#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One point where two colliders touch; `normal` points from the other collider towards this
// one, `separation` is negative while they overlap.
struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float separation = 0.0f;
};

// What an OnCollisionEnter/Stay/Exit call is told about the other side. Exit calls carry no
// contact points.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the body it moves with, if any
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity{0.0f};  // the other's velocity minus this one's
  Vector3 impulse{0.0f};           // the total impulse the step applied between them

  SceneObject* sceneObject() const;
  // The other body's transform when it has one, else the other collider's.
  Transform* transform() const;
};

}  // namespace ghast
