/*
 * Ties colliders to the physics system and works out their world-space geometry from their own
 * description. Enabling registers a collider, disabling or destroying unregisters it, and while it
 * is registered its body is read from the state kept for the system. The bounds and closest-point
 * queries ask for a fresh scaled description, then branch on the kind of shape. The hit and
 * collision accessors at the end lead from a stored collider or body to its object or transform,
 * and give null when there is none.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

// Ericson's closest point on a triangle.
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // p lies behind a along both edges, so the corner is nearest. A triangle shrunk to a single
  // point also ends here, before any division.
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // p is beyond edge ab, so it is projected onto it. With a = (0, 0, 0), b = (4, 0, 0), c = (0, 4,
  // 0) and p = (1, -1, 0), d1 is 4 and d3 is -12: the fraction is 4 / 16 and the result (1, 0, 0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Here p projects inside the face; va, vb and vc, scaled to sum to one, are the weights of a, b
  // and c.
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 Axis(int axis) {
  Vector3 v(0.0f);
  v[std::clamp(axis, 0, 2)] = 1.0f;
  return v;
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsSystem::Of(world()).Register(*this);
}

void Collider::OnDisable() {
  if (auto* system = world().GetSystem<PhysicsSystem>()) system->Unregister(*this);
}

void Collider::OnDestroy() {
  OnDisable();
}

ShapeDesc Collider::Describe() const { return DescribeScaled(transform().lossyScale()); }

Rigidbody* Collider::attachedRigidbody() const {
  // Null is an answer here too: a registered collider without a body does not go on to search its
  // parents.
  if (state_.registered) return state_.body;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->sceneObject().GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const ShapeDesc d = Describe();
  const Transform& t = transform();
  const Vector3 c = t.TransformPoint(d.center);
  const glm::mat3 r = glm::mat3_cast(t.rotation());
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      Vector3 e(0.0f);
      // Each rotated box axis adds its absolute share to the world extents: half extents (2, 1, 1)
      // turned 90 degrees about Z become (1, 2, 1).
      for (int col = 0; col < 3; ++col) e += glm::abs(r[col]) * d.halfExtents[col];
      return Bounds{c, e};
    }
    case ShapeDesc::Kind::Sphere:
      return Bounds{c, Vector3(d.radius)};
    case ShapeDesc::Kind::Capsule: {
      // The height includes both round caps: height 2 and radius 0.5 leave a half segment of 0.5.
      // A height below the diameter gives 0, which makes the capsule a sphere.
      const float half = std::max(0.0f, d.height * 0.5f - d.radius);
      const Vector3 a = r * Axis(d.axis) * half;
      return Bounds{c, glm::abs(a) + Vector3(d.radius)};
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->vertices.empty()) return Bounds{c, Vector3(0.0f)};
      Bounds b{c, Vector3(0.0f)};
      bool first = true;
      for (const Vector3& v : d.mesh->vertices) {
        const Vector3 w = t.TransformPoint(v);
        // The box starts at the first vertex, because growing it from c would take in the object's
        // origin even when the mesh lies away from it.
        if (first)
          b = Bounds{w, Vector3(0.0f)};
        else
          b.Encapsulate(w);
        first = false;
      }
      return b;
    }
  }
  return Bounds{c, Vector3(0.0f)};
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  const ShapeDesc d = Describe();
  const Transform& t = transform();
  const Vector3 c = t.TransformPoint(d.center);
  const Quaternion q = t.rotation();
  // Only position and rotation are undone, since the description's dimensions already include the
  // scale.
  const Vector3 local = glm::inverse(q) * (position - c);
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return c + q * glm::clamp(local, -d.halfExtents, d.halfExtents);
    case ShapeDesc::Kind::Sphere: {
      const float len = glm::length(local);
      // Returning early also keeps a zero length out of the division below.
      if (len <= d.radius) return position;
      return c + q * (local * (d.radius / len));
    }
    case ShapeDesc::Kind::Capsule: {
      const float half = std::max(0.0f, d.height * 0.5f - d.radius);
      const Vector3 axis = Axis(d.axis);
      // The nearest point on the core segment reduces the rest to the sphere case around that
      // point.
      const Vector3 onSegment = axis * std::clamp(glm::dot(local, axis), -half, half);
      const Vector3 off = local - onSegment;
      const float len = glm::length(off);
      if (len <= d.radius) return position;
      return c + q * (onSegment + off * (d.radius / len));
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh) return c;
      Vector3 best = c;
      float bestDistance = std::numeric_limits<float>::max();
      const auto& v = d.mesh->vertices;
      const auto& idx = d.mesh->indices;
      // Adding to i, not subtracting from the unsigned size, keeps an empty index list from
      // wrapping round; an incomplete last triple is ignored.
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        const Vector3 p =
            ClosestOnTriangle(position, t.TransformPoint(v[idx[i]]),
                              t.TransformPoint(v[idx[i + 1]]), t.TransformPoint(v[idx[i + 2]]));
        const float dist = glm::length(p - position);
        if (dist < bestDistance) {
          bestDistance = dist;
          best = p;
        }
      }
      return best;
    }
  }
  return c;
}

// ---------------------------------------------------------------- hits and collisions

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  if (!c) return nullptr;
  if (Rigidbody* rb = c->attachedRigidbody()) return &rb->transform();
  return &c->transform();
}

SceneObject* Collision::sceneObject() const {
  Collider* c = collider.get();
  return c ? &c->sceneObject() : nullptr;
}

Transform* Collision::transform() const {
  // Uses the body stored in the collision, whereas RaycastHit asks its collider for the body at
  // the time of the call.
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

GHAST_REGISTER_COMPONENT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger);
}

}  // namespace ghast
