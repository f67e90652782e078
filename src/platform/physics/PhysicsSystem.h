#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/RaycastHit.h"

class btTransform;

namespace ghast {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class Joint;
class PhysicsLayers;
class SceneObject;
struct ShapeDesc;

// The world's physics on Bullet, made by the first collider, body or query. In each fixed step
// (FramePhase::Physics, after FixedUpdate and the fixed-step routines) it
//   1. brings in what moved: kinematic bodies, capsules and static colliders follow their
//      transforms, changed shapes are rebuilt, joints whose bodies are both present are built;
//   2. steps Bullet once by fixedDeltaTime (one fixed step is one physics step);
//   3. writes the poses of dynamic bodies to their transforms;
//   4. diffs this step's touching pairs against the last step's and delivers the buffered
//      exit, enter and stay calls. A callback may destroy or disable anything: each call first
//      checks that both colliders and the receiving component are still there.
// Pairs are kept only where the layer matrix lets the two layers meet and a call could come of
// it (a trigger with a body on either side, or a dynamic body), so crowds of kinematic capsules
// on layers that meet nothing cost no pair work.
class PhysicsSystem final : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem& Of(World& world);

  void RunPhase(FramePhase phase) override;
  void OnShutdown() override;

  World& world() const { return world_; }
  PhysicsLayers& layers() const { return layers_; }
  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  bool queriesHitTriggers = true;

  // ---- queries (see Physics for the game-facing forms) ----
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
               std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
  // The same into `found` (cleared first, its capacity kept).
  void OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                     QueryTriggerInteraction triggers, std::vector<Collider*>& found);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
  // Brings transforms, shapes and registrations into Bullet without stepping.
  void SyncTransforms();

  // ---- for the physics components ----
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  // Applies the body's fields to Bullet now (kinematic switch, mass, gravity, drag, freezes).
  void ApplySettings(Rigidbody& body);
  // A dormant body (Rigidbody::State::dormant) takes its transform's pose and is awake again
  // in the simulation; the next step decides whether it sleeps again.
  void WakeDormant(Rigidbody& body);
  int MoveController(CharacterController& controller, const Vector3& motion);

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }
  // Touching pairs after the last step (for tests and the debug overlay).
  std::size_t contactPairCount() const;

 private:
  struct Impl;
  struct Pair;

  void Step(float dt);
  void ResolveAttachments();
  void Place(Collider& c);
  void MarkSubtree(SceneObject& root);
  void MarkCompoundDirty(Rigidbody& b);
  // Points the collider at the body it moves with, keeping the bodies' counts of riders.
  void SetBody(Collider& c, Rigidbody* body);
  void SyncIn();
  void SyncCollider(Collider& c, bool layersMayDiffer, bool scalesMayDiffer);
  void SyncBody(Rigidbody& b);
  bool CanSleepKinematic(const Rigidbody& b) const;
  void RebuildCompound(Rigidbody& b);
  void RefreshProxy(Collider& c);
  void RefreshBodyProxy(Rigidbody& b);
  void UpdateColliderProxy(Collider& c);
  void AddStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  void BuildShape(Collider& c, const ShapeDesc& desc);
  void UpdatePose(Collider& c);
  void RemoveLeaf(Collider& c);
  // Whether the shape stands elsewhere than at the last read of its transform (a transform
  // written without moving is noted as read).
  bool MovedSinceRead(Collider& c);
  // The shape's pose as the last sync or move left it.
  static btTransform PoseOf(const Collider& c);
  bool Overlap(Collider& a, Collider& b);
  float RayCollider(Collider& c, const Vector3& origin, const Vector3& dir, float reach,
                    Vector3* normal);
  void DetachFromBody(Collider& c);
  void BuildJoints();
  bool LinkJoint(Joint& joint);
  void CreateBulletBody(Rigidbody& b);
  void ForgetAppliedSettings(Rigidbody& b);
  void DropJoint(Joint& joint);
  void ProjectJoints();
  void PullDynamicPoses();
  void GatherContacts();
  void DeliverContacts();
  void WakeBodiesAround(Collider& c);
  bool Accepts(const Collider& c, std::uint32_t mask, bool hitTriggers) const;
  bool HitTriggers(QueryTriggerInteraction q) const;
  Collider* ChildCollider(const void* collisionObject, int childIndex) const;

  World& world_;
  PhysicsLayers& layers_;
  std::unique_ptr<Impl> impl_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  // Colliders to place and bodies to rebuild at the next sync (by handle: they may die first).
  std::vector<ObjectId> pendingColliders_;
  std::vector<ObjectId> pendingBodies_;
  std::uint32_t nextSerial_ = 1;
  std::uint32_t layersVersion_ = 0;
  // The world's counts of layer and scale changes at the last sync.
  std::uint32_t layerChanges_ = 0;
  std::uint32_t scaleChanges_ = 0;
  // Joints not linked to their bodies yet (or any more); BuildJoints looks only while there are.
  std::size_t unlinkedJoints_ = 0;
  // Linked joints that may get their constraint at the next sync (by handle).
  std::vector<ObjectId> waitingJoints_;
  // Non-kinematic bodies at this step's sync: without any, nothing is pulled back or projected.
  std::size_t movingBodies_ = 0;
  bool stepping_ = false;
};

}  // namespace ghast
