#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ghast {

class Collider;
class Rigidbody;
class Transform;

// Whether a query meets trigger colliders. UseGlobal follows the world's queriesHitTriggers
// switch (on unless the game turns it off).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One hit of a ray or a sphere cast. The collider is held by handle, so a hit kept past the
// frame reads null once that collider is gone.
struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;

  // The body the hit collider moves with, or null.
  Rigidbody* rigidbody() const;
  // The body's transform when there is one, else the collider's.
  Transform* transform() const;
};

}  // namespace ghast
