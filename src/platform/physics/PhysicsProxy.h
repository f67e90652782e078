#pragma once

#include <cstdint>

namespace ghast {

class Collider;
class Rigidbody;

// What the broadphase and the queries know about one Bullet object: either one collider on its
// own (static, a trigger, a character capsule or a collider riding on a capsule) or the solid
// colliders of one rigid body gathered in a compound. Refreshed by the physics system whenever
// layers, trigger flags, kinematic switches or attachments change.
struct PhysicsProxy {
  Collider* collider = nullptr;  // the collider this object stands for, when on its own
  Rigidbody* body = nullptr;     // the body whose compound this is
  std::uint32_t layerBits = 0;   // the layers its colliders are on
  std::uint32_t meets = 0;       // the layers those layers meet in the matrix
  const void* owner = nullptr;   // the body or capsule its colliders move with; null: static
  bool trigger = false;
  bool dynamic = false;  // moved by the simulation (a non-kinematic body)
};

}  // namespace ghast
