#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsProxy.h"

class btRigidBody;
class btCompoundShape;

namespace ghast {

class Collider;
class Joint;
class PhysicsSystem;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints: axes the simulation may not move or turn the body along.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezePosition = 14,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

// A body moved by the simulation (dynamic) or by its transform (kinematic). It gathers the
// solid colliders on its object and below it (down to the next Rigidbody) into one shape; its
// trigger colliders ride along. The fields may be written at any time: the next physics step,
// or any call on the body, applies them, so switching `isKinematic` and pushing the body in
// the same call sequence works. A dynamic body writes its pose to its transform after every
// step; writing the transform yourself teleports it.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kFreezeNone;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& w);
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const;

  // Forces act over the next physics step; impulses and velocity changes at once. A kinematic
  // body ignores all of them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`, falling off linearly to nothing at
  // `explosionRadius` (0: full force at any distance); `upwardsModifier` lowers the apparent
  // centre so the push lifts. Bodies beyond the radius are left alone.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                         float explosionRadius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Where the body will be after the next physics step (kinematic bodies move there with the
  // matching velocity; dynamic ones are placed there).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;

  // What the physics system keeps for a registered body. What each step reads comes first.
  struct State {
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    int appliedConstraints = -1;
    bool appliedKinematic = false;
    bool appliedGravity = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    // Left out of the simulation: kinematic, without solids, held by no joint to a moving body
    // (PhysicsSystem::SyncBody). Its Bullet pose is brought in when it wakes; a body dormant
    // from the start has no Bullet body until then.
    bool dormant = false;
    bool compoundDirty = true;
    bool registered = false;
    // A kinematic body's Bullet pose is its transform's at version seenVersion.
    bool poseKnown = false;
    std::uint32_t seenVersion = 0;
    int index = -1;
    int riders = 0;  // registered colliders moving with it, solids and triggers
    Transform* transform = nullptr;  // its object's
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> solids;  // the compound's children, in child order
    std::vector<Joint*> joints;     // linked joints that hold this body
    PhysicsProxy proxy;
    Vector3 writtenPosition{0.0f};
    Quaternion writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  btRigidBody* Live() const;
  State state_;
};

}  // namespace ghast
