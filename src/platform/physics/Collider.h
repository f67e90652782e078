#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Mesh.h"
#include "platform/physics/PhysicsProxy.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleMesh;
struct btDbvtNode;

namespace ghast {

class Rigidbody;
class CharacterController;
class PhysicsSystem;

// The shape a collider asks for, in world units: dimensions already scaled by its object's
// scale, `center` in the object's unscaled local frame. Two equal descriptions build the same
// Bullet shape, so the physics system rebuilds only when this changes.
struct ShapeDesc {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center{0.0f};
  Vector3 halfExtents{0.0f};  // box
  float radius = 0.0f;        // sphere, capsule
  float height = 0.0f;        // capsule, end to end
  int axis = 1;               // capsule: 0 X, 1 Y, 2 Z
  const Mesh* mesh = nullptr;
  Vector3 scale{1.0f};  // mesh
  std::size_t meshVertices = 0;

  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

// A shape on a scene object that takes part in physics. It follows its object's transform
// (scale included) and lives in the physics world while it is active and enabled: disabling
// or destroying it removes it at once, ending its contacts without an exit call; enabling it
// again starts its contacts afresh with an enter call.
//
// It moves with the nearest Rigidbody on its object or above it; failing that with a
// CharacterController on its object or above it; otherwise it is static. Contacts reach the
// components of its object and, when that differs, of the object carrying its body.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // No contact response: others pass through, and contacts arrive as OnTrigger calls.
  bool isTrigger = false;

  // The Rigidbody this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;
  // The axis-aligned box around the shape in world space.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (the position itself when it is inside).
  Vector3 ClosestPoint(const Vector3& position) const;
  // The shape this collider asks for now, from its fields and its object's scale.
  ShapeDesc Describe() const;
  // The same for a given scale of the object (the physics keeps the last one it read).
  virtual ShapeDesc DescribeScaled(const Vector3& lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;

  // What the physics system keeps for a registered collider. What each step reads comes first.
  struct State {
    Transform* transform = nullptr;  // its object's
    Rigidbody* body = nullptr;
    CharacterController* controller = nullptr;
    btDbvtNode* leaf = nullptr;  // in the query tree of its layer
    // The transform's version when the pose was last read, and when the collider's place in
    // its body's compound was last worked out.
    std::uint32_t seenVersion = 0;
    std::uint32_t childVersion = 0;
    std::uint32_t serial = 0;  // new on every registration
    int lastLayer = -1;
    int leafLayer = -1;
    int childIndex = -1;  // slot in its body's compound
    bool lastTrigger = false;
    bool leafTrigger = false;
    bool registered = false;
    bool childPlaced = false;  // childVersion is known
    ShapeDesc desc;
    // The shape's pose at the last read (its centre, its object's rotation).
    Vector3 worldCenter{0.0f};
    Quaternion worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 seenScale{1.0f};  // the object's scale at the last read
    Transform* lastParent = nullptr;
    int index = -1;  // slot in the system's list
    PhysicsProxy proxy;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> meshData;
    std::unique_ptr<btCollisionObject> object;  // a solid not in a compound, in Bullet's world
  };
  State state_;
};

}  // namespace ghast
