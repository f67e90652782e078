#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StayListeners.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"

namespace ghast {

using physics::FromBt;
using physics::ToBt;

namespace {

// Longest ray or sweep a query casts; an infinite distance means this far.
constexpr float kMaxQueryDistance = 10000.0f;

const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

const PhysicsProxy* ProxyOf(const btBroadphaseProxy* p) {
  return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Bullet's world holds only solids; two of them are paired when their layers meet and one is
// moved by the simulation (the only case with a response or a collision call).
struct LayerFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsProxy* a = ProxyOf(p0);
    const PhysicsProxy* b = ProxyOf(p1);
    if (!a || !b || !(a->layerBits & b->meets)) return false;
    if (a->owner && a->owner == b->owner) return false;
    return a->dynamic || b->dynamic;
  }
};

// Bullet's broadphase. While no body is simulated the layer filter turns down every pair (one
// side must be dynamic), so the pair search of each box that moved is left out; the boxes are
// still filed as always, in the same order, so the trees stay exactly what they would be.
struct CrowdBroadphase final : btDbvtBroadphase {
  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    // The searches left out are not made up for here: there was nothing to find.
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  }
};

// Bullet's world. While every body is kinematic (`quiet`), a step has no motion to predict,
// solve or integrate, and its passes over the bodies (velocities of kinematic bodies, sleep,
// forces) need only visit `awake`, the bodies that are not dormant: a dormant body is asleep,
// where those passes leave it as it is. Boxes and pairs are still brought up to date.
class CrowdWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  bool quiet = false;
  std::vector<btRigidBody*> awake;

  void applyGravity() override {
    if (!quiet) btDiscreteDynamicsWorld::applyGravity();  // kinematic bodies take none
  }
  void synchronizeMotionStates() override {
    if (!quiet) btDiscreteDynamicsWorld::synchronizeMotionStates();  // none has a motion state
  }
  void clearForces() override {
    if (!quiet) return btDiscreteDynamicsWorld::clearForces();
    for (btRigidBody* b : awake) b->clearForces();
  }

 protected:
  void saveKinematicState(btScalar dt) override {
    if (!quiet) return btDiscreteDynamicsWorld::saveKinematicState(dt);
    for (btRigidBody* b : awake)
      if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
        b->saveKinematicState(dt);
  }
  void internalSingleStepSimulation(btScalar dt) override {
    if (!quiet) return btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
    btDispatcherInfo& info = getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    info.m_debugDraw = getDebugDrawer();
    getSolverInfo().m_timeStep = dt;
    releasePredictiveContacts();
    performDiscreteCollisionDetection();
    updateActivationState(dt);
  }
  void updateActivationState(btScalar dt) override {
    if (!quiet) return btDiscreteDynamicsWorld::updateActivationState(dt);
    // Bullet's own rule, for kinematic bodies.
    for (btRigidBody* b : awake) {
      b->updateDeactivation(dt);
      if (b->wantsSleeping())
        b->setActivationState(ISLAND_SLEEPING);
      else if (b->getActivationState() != DISABLE_DEACTIVATION)
        b->setActivationState(ACTIVE_TAG);
    }
  }
};

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The body (or capsule) a collider moves with, as an identity; null for a static collider.
const void* OwnerOf(const Rigidbody* body, const CharacterController* controller) {
  return body ? static_cast<const void*>(body) : static_cast<const void*>(controller);
}

// The crowd's colliders and bodies lie scattered over the heap: a walk over them asks for the
// one this many places ahead while it looks at the current one.
constexpr std::size_t kPrefetchAhead = 6;

// Asks the cache for the parts of a collider or body that a step reads.
void Prefetch(const Collider& c) {
  const char* p = reinterpret_cast<const char*>(&c);
  for (std::size_t at = 0; at < 192; at += 64) __builtin_prefetch(p + at);
  __builtin_prefetch(p + sizeof(Collider));  // the shape's own fields
}
void Prefetch(const Rigidbody& b) {
  const char* p = reinterpret_cast<const char*>(&b);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
}

// A collider's shape where it stands, as a Bullet object for Bullet's pair and sweep tests;
// made for the test, so that registered colliders keep no object of their own for it.
struct Probe {
  Probe(btCollisionShape* shape, const btTransform& pose, PhysicsProxy* proxy) {
    object.setCollisionShape(shape);
    object.setWorldTransform(pose);
    object.setUserPointer(proxy);
  }
  btCollisionObject object;
};

int LayerOf(const Collider& c) {
  return std::clamp(c.sceneObject().layer(), 0, 31);
}

Vector3 ColliderWorldCenter(const Transform& t, const ShapeDesc& d) {
  return t.TransformPoint(d.center);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d,
                                            std::unique_ptr<btTriangleMesh>* meshData) {
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return std::make_unique<btBoxShape>(ToBt(glm::max(d.halfExtents, Vector3(1e-4f))));
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    case ShapeDesc::Kind::Capsule: {
      const float r = std::max(d.radius, 1e-4f);
      const float straight = std::max(0.0f, d.height - 2.0f * r);
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh || d.mesh->triangleCount() == 0) return nullptr;
      auto data = std::make_unique<btTriangleMesh>();
      const auto& v = d.mesh->vertices;
      const auto& idx = d.mesh->indices;
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        data->addTriangle(ToBt(v[idx[i]] * d.scale), ToBt(v[idx[i + 1]] * d.scale),
                          ToBt(v[idx[i + 2]] * d.scale), false);
      }
      if (data->getNumTriangles() == 0) return nullptr;
      auto shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
      *meshData = std::move(data);
      return shape;
    }
  }
  return nullptr;
}

// Visits the leaves a volume or a ray meets, as colliders.
template <class F>
struct LeafVisitor final : btDbvt::ICollide {
  explicit LeafVisitor(F& f) : visit(f) {}
  void Process(const btDbvtNode* leaf) override { visit(static_cast<Collider*>(leaf->data)); }
  F& visit;
};

// Pair keys to indices, for the contact bookkeeping of every step: open addressing in an array
// that keeps its size, so a step with no more pairs than the ones before allocates nothing.
class PairTable {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};

  // Empties the table, with room for `expected` keys.
  void Clear(std::size_t expected) {
    std::size_t want = 16;
    while (want < expected * 2) want <<= 1;
    if (slots_.size() < want)
      slots_.assign(want, Slot{});
    else
      std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
  }
  // The value kept for `key`, after keeping `value` for it when it had none; and whether it
  // was added.
  std::pair<std::size_t, bool> TryEmplace(std::uint64_t key, std::size_t value) {
    if (slots_.empty() || (size_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Probe(key)];
    if (slot.key == key) return {slot.value, false};
    slot = {key, value};
    ++size_;
    return {value, true};
  }
  std::size_t Find(std::uint64_t key) const {
    if (slots_.empty()) return kNone;
    const Slot& slot = slots_[Probe(key)];
    return slot.key == key ? slot.value : kNone;
  }

 private:
  // No pair has this key: a pair's two serials differ.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  struct Slot {
    std::uint64_t key = kEmpty;
    std::size_t value = 0;
  };
  std::size_t Probe(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask;
    while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    size_ = 0;
    for (const Slot& slot : old)
      if (slot.key != kEmpty) TryEmplace(slot.key, slot.value);
  }
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// One call of the contact delivery: a pair of this step (or, for an exit, of the step before).
enum class ContactCall { Enter, Stay, Exit };
struct DueCall {
  ContactCall call;
  std::size_t pair;
  bool fromPrevious;
};

// The body takes the transform's pose, at rest.
void PlaceAtRest(btRigidBody& rb, const Transform& t) {
  const btTransform pose = ToBt(t.position(), t.rotation());
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
}

}  // namespace

// ---------------------------------------------------------------- state

struct PhysicsSystem::Pair {
  ObjectId a, b;
  std::uint32_t serialA = 0, serialB = 0;
  bool trigger = false;
  std::vector<ContactPoint> contactsOnA;  // normals point towards A
  Vector3 impulseOnA{0.0f};
};

struct PhysicsSystem::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  CrowdBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  CrowdWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  // Every collider by layer, solids and triggers apart: queries and trigger tests look only in
  // the layers they care about, so a crowd's sight spheres cost a ray nothing.
  btDbvt solids[32];
  btDbvt triggers[32];
  std::vector<Pair> pairs;  // touching after the last step, in the order they began
  PairTable pairIndex;
  std::vector<Pair> previousPairs;  // the step before, during delivery
  // Scratch of the contact gathering and delivery, kept from step to step so that a step
  // allocates nothing once the crowd's pairs have been seen.
  std::vector<Pair> current;
  PairTable currentIndex;
  std::vector<Pair> ordered;
  std::vector<char> taken;
  PairTable before;
  std::vector<DueCall> due;
  std::vector<Pair> delivering;  // the pairs of this step, as delivery walks them
  std::vector<ObjectId> receivers;
  std::vector<std::pair<int, Rigidbody*>> pullOrder;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;

  std::uint32_t solidLayers = 0;    // layers whose solid tree has leaves
  std::uint32_t triggerLayers = 0;  // the same for triggers
  btAlignedObjectArray<const btDbvtNode*> stack;

  btDbvt& Tree(int layer, bool trigger) { return trigger ? triggers[layer] : solids[layer]; }
  void NoteTree(int layer, bool trigger) {
    std::uint32_t& bits = trigger ? triggerLayers : solidLayers;
    if (Tree(layer, trigger).m_root)
      bits |= 1u << layer;
    else
      bits &= ~(1u << layer);
  }

  // Calls f(collider) for every collider on `layers` whose box meets `volume`.
  template <class F>
  void Overlapping(std::uint32_t layers, bool withSolids, bool withTriggers,
                   const btDbvtVolume& volume, F&& f) {
    LeafVisitor<F> v(f);
    std::uint32_t bits =
        layers & ((withSolids ? solidLayers : 0) | (withTriggers ? triggerLayers : 0));
    while (bits) {
      const int l = __builtin_ctz(bits);
      bits &= bits - 1;
      if (withSolids && solids[l].m_root) solids[l].collideTV(solids[l].m_root, volume, v);
      if (withTriggers && triggers[l].m_root) triggers[l].collideTV(triggers[l].m_root, volume, v);
    }
  }
  // Calls f(collider) for every collider on `layers` whose box the ray from `from` along the
  // unit `dir` crosses within `reach`; f may shorten `reach` (a nearest-hit search), which
  // prunes what is left of the walk.
  template <class F>
  void Crossing(std::uint32_t layers, bool withTriggers, const Vector3& from, const Vector3& dir,
                float& reach, F&& f) {
    const btVector3 o = ToBt(from);
    btVector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    unsigned int signs[3] = {inv[0] < 0.0f, inv[1] < 0.0f, inv[2] < 0.0f};
    auto walk = [&](const btDbvtNode* root) {
      if (!root) return;
      stack.resize(0);
      stack.push_back(root);
      btVector3 bounds[2];
      while (stack.size() > 0) {
        const btDbvtNode* node = stack[stack.size() - 1];
        stack.pop_back();
        bounds[0] = node->volume.Mins();
        bounds[1] = node->volume.Maxs();
        btScalar tmin = 1.0f;
        if (!btRayAabb2(o, inv, signs, bounds, tmin, 0.0f, reach)) continue;
        if (node->isinternal()) {
          stack.push_back(node->childs[0]);
          stack.push_back(node->childs[1]);
        } else {
          f(static_cast<Collider*>(node->data));
        }
      }
    };
    std::uint32_t bits = layers & (solidLayers | (withTriggers ? triggerLayers : 0));
    while (bits) {
      const int l = __builtin_ctz(bits);
      bits &= bits - 1;
      walk(solids[l].m_root);
      if (withTriggers) walk(triggers[l].m_root);
    }
  }
};

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world), layers_(PhysicsLayers::Of(world)), impl_(std::make_unique<Impl>()) {
  world_.SubscribePhase(FramePhase::Physics, this);
  impl_->dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  impl_->dynamics.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Static colliders update their boxes when they move; Bullet refreshes only active objects.
  impl_->dynamics.setForceUpdateAllAabbs(false);
  // Boxes of moving bodies reach ahead along their motion, so a walking crowd re-files rarely.
  impl_->broadphase.setVelocityPrediction(1.0f);
  layersVersion_ = layers_.version();
}

PhysicsSystem::~PhysicsSystem() {
  OnShutdown();
}

PhysicsSystem& PhysicsSystem::Of(World& world) {
  return world.GetOrAddSystem<PhysicsSystem>();
}

void PhysicsSystem::OnShutdown() {
  // Components outlive this call; take everything out of Bullet while both sides exist.
  for (Joint* j : std::vector<Joint*>(joints_)) Unregister(*j);
  for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) Unregister(*b);
}

Vector3 PhysicsSystem::gravity() const {
  return FromBt(impl_->dynamics.getGravity());
}

void PhysicsSystem::SetGravity(const Vector3& g) {
  impl_->dynamics.setGravity(ToBt(g));
  for (Rigidbody* b : bodies_) {
    b->state_.appliedGravity = !b->useGravity;  // set again below
    ApplySettings(*b);
  }
}

void PhysicsSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Physics) return;
  Step(world_.time().fixedDeltaTime());
}

std::size_t PhysicsSystem::contactPairCount() const {
  return impl_->pairs.size();
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider& c) {
  auto& s = c.state_;
  if (s.registered) return;
  s.registered = true;
  s.serial = nextSerial_++;
  s.index = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  s.transform = &c.transform();
  s.lastLayer = c.sceneObject().layer();
  s.lastTrigger = c.isTrigger;
  s.lastParent = s.transform->parent();
  s.childPlaced = false;
  s.seenScale = s.transform->lossyScale();
  BuildShape(c, c.DescribeScaled(s.seenScale));
  UpdatePose(c);
  // A solid stands in Bullet's world on its own until placed; one under a body joins the
  // body's compound then.
  if (!c.isTrigger) AddStandalone(c);
  pendingColliders_.push_back(c.id());
  if (auto* cc = dynamic_cast<CharacterController*>(&c)) MarkSubtree(cc->sceneObject());
}

void PhysicsSystem::Unregister(Collider& c) {
  auto& s = c.state_;
  if (!s.registered) return;
  DetachFromBody(c);
  RemoveStandalone(c);
  RemoveLeaf(c);
  const int i = s.index;
  colliders_[i] = colliders_.back();
  colliders_[i]->state_.index = i;
  colliders_.pop_back();
  s.index = -1;
  s.registered = false;
  SetBody(c, nullptr);
  s.controller = nullptr;
  if (s.shape) impl_->retiredShapes.push_back(std::move(s.shape));
  if (s.meshData) impl_->retiredMeshes.push_back(std::move(s.meshData));
  if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
    // Colliders that rode on this capsule must not keep pointing at it.
    for (Collider* other : colliders_)
      if (other->state_.controller == cc) {
        other->state_.controller = nullptr;
        UpdateColliderProxy(*other);
        pendingColliders_.push_back(other->id());
      }
  }
  if (!stepping_) {
    impl_->retiredShapes.clear();
    impl_->retiredMeshes.clear();
  }
  // Its pairs are dropped without an exit at the next delivery (the serial no longer matches).
}

// A body comes into Bullet's world only when it first has to be simulated (CreateBulletBody):
// a kinematic body without solids (a ragdoll limb in waiting) never has to, and costs no Bullet
// body, shape or constraint until then.
void PhysicsSystem::Register(Rigidbody& b) {
  auto& s = b.state_;
  if (s.registered) return;
  s.registered = true;
  s.index = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  s.transform = &b.transform();
  s.poseKnown = false;
  s.proxy = PhysicsProxy{};
  s.proxy.body = &b;
  s.proxy.owner = &b;
  ForgetAppliedSettings(b);
  s.solids.clear();
  s.compoundDirty = true;
  s.dormant = true;
  pendingBodies_.push_back(b.id());
  MarkSubtree(b.sceneObject());
}

// Every setting differs from what is noted as applied, so the next ApplySettings applies all.
void PhysicsSystem::ForgetAppliedSettings(Rigidbody& b) {
  auto& s = b.state_;
  s.appliedMass = -1.0f;
  s.appliedConstraints = -1;
  s.appliedDrag = s.appliedAngularDrag = -1.0f;
  s.appliedKinematic = !b.isKinematic;
  s.appliedGravity = !b.useGravity;
}

void PhysicsSystem::CreateBulletBody(Rigidbody& b) {
  auto& s = b.state_;
  s.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, s.compound.get());
  s.body = std::make_unique<btRigidBody>(info);
  s.body->setUserPointer(&s.proxy);
  const Transform& t = *s.transform;
  PlaceAtRest(*s.body, t);
  s.writtenPosition = t.position();
  s.writtenRotation = t.rotation();
  ForgetAppliedSettings(b);
  impl_->dynamics.addRigidBody(s.body.get());
  RebuildCompound(b);  // its solids, then every setting
  for (const Joint* j : s.joints)
    if (!j->state_.constraint) waitingJoints_.push_back(j->id());
}

void PhysicsSystem::Unregister(Rigidbody& b) {
  auto& s = b.state_;
  if (!s.registered) return;
  for (Joint* j : std::vector<Joint*>(s.joints)) DropJoint(*j);
  for (Collider* c : s.solids) c->state_.childIndex = -1;
  s.solids.clear();
  // Nothing may keep pointing at this body: its colliders are placed again (static, or on
  // another body above) at the next sync, and stand on their own until then.
  // They are nearly always below it (they found it looking up); only one moved elsewhere
  // since and not placed again yet makes it look at every collider.
  auto release = [&](Collider& c) {
    if (c.state_.body != &b) return;
    SetBody(c, nullptr);
    if (!c.isTrigger && !c.state_.object)
      AddStandalone(c);
    else
      RefreshProxy(c);
    pendingColliders_.push_back(c.id());
  };
  if (s.riders > 0)
    for (Collider* c : b.sceneObject().GetComponentsInChildren<Collider>(true))
      if (c->state_.registered) release(*c);
  if (s.riders > 0)
    for (Collider* c : colliders_) release(*c);
  if (s.body) impl_->dynamics.removeRigidBody(s.body.get());
  s.body.reset();
  if (s.compound) impl_->retiredShapes.push_back(std::move(s.compound));
  const int i = s.index;
  bodies_[i] = bodies_.back();
  bodies_[i]->state_.index = i;
  bodies_.pop_back();
  s.index = -1;
  s.registered = false;
  if (!stepping_) impl_->retiredShapes.clear();
}

void PhysicsSystem::MarkSubtree(SceneObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>(true))
    if (c->state_.registered) pendingColliders_.push_back(c->id());
}

void PhysicsSystem::Register(Joint& j) {
  if (j.state_.registered) return;
  j.state_.registered = true;
  j.state_.index = static_cast<int>(joints_.size());
  joints_.push_back(&j);
  ++unlinkedJoints_;
}

void PhysicsSystem::Unregister(Joint& j) {
  if (!j.state_.registered) return;
  DropJoint(j);
  --unlinkedJoints_;
  const int i = j.state_.index;
  joints_[i] = joints_.back();
  joints_[i]->state_.index = i;
  joints_.pop_back();
  j.state_.index = -1;
  j.state_.registered = false;
}

// ---------------------------------------------------------------- shapes, poses and the index

void PhysicsSystem::BuildShape(Collider& c, const ShapeDesc& desc) {
  auto& s = c.state_;
  s.desc = desc;
  if (s.shape) impl_->retiredShapes.push_back(std::move(s.shape));
  if (s.meshData) impl_->retiredMeshes.push_back(std::move(s.meshData));
  s.shape = MakeShape(s.desc, &s.meshData);
  // An empty mesh: a tiny sphere keeps the bookkeeping uniform and meets nothing in practice.
  if (!s.shape) s.shape = std::make_unique<btSphereShape>(1e-4f);
  if (s.object) s.object->setCollisionShape(s.shape.get());
}

// The collider's shape pose from its transform, into its probe and its leaf of the index.
void PhysicsSystem::UpdatePose(Collider& c) {
  auto& s = c.state_;
  const Transform& t = *s.transform;
  s.seenVersion = t.version();
  s.worldCenter = ColliderWorldCenter(t, s.desc);
  s.worldRotation = t.rotation();
  const btTransform pose = ToBt(s.worldCenter, s.worldRotation);
  btVector3 lo, hi;
  s.shape->getAabb(pose, lo, hi);
  btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  const int layer = LayerOf(c);
  if (s.leaf && (s.leafLayer != layer || s.leafTrigger != c.isTrigger)) RemoveLeaf(c);
  btDbvt& tree = c.isTrigger ? impl_->triggers[layer] : impl_->solids[layer];
  if (!s.leaf) {
    s.leaf = tree.insert(box, &c);
    s.leafLayer = layer;
    s.leafTrigger = c.isTrigger;
    impl_->NoteTree(layer, c.isTrigger);
  } else {
    // Moving things get room to walk in, so a crowd re-files its leaves rarely (a zombie's
    // capsule every few seconds, its sight sphere far less often). Searches of the trees test
    // the shapes themselves, so the room never adds a hit.
    const btScalar margin = s.proxy.owner ? 0.25f + 0.05f * (hi - lo).length() : 0.0f;
    tree.update(s.leaf, box, margin);
  }
}

bool PhysicsSystem::MovedSinceRead(Collider& c) {
  auto& s = c.state_;
  const Transform& t = *s.transform;
  if (t.version() == s.seenVersion) return false;
  if (ColliderWorldCenter(t, s.desc) != s.worldCenter || t.rotation() != s.worldRotation)
    return true;
  s.seenVersion = t.version();  // touched, not moved
  return false;
}

btTransform PhysicsSystem::PoseOf(const Collider& c) {
  return ToBt(c.state_.worldCenter, c.state_.worldRotation);
}

void PhysicsSystem::RemoveLeaf(Collider& c) {
  auto& s = c.state_;
  if (!s.leaf) return;
  btDbvt& tree = s.leafTrigger ? impl_->triggers[s.leafLayer] : impl_->solids[s.leafLayer];
  tree.remove(s.leaf);
  s.leaf = nullptr;
  impl_->NoteTree(s.leafLayer, s.leafTrigger);
}

void PhysicsSystem::AddStandalone(Collider& c) {
  auto& s = c.state_;
  if (s.object || c.isTrigger) return;
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(&s.proxy);
  s.object->setWorldTransform(PoseOf(c));
  UpdateColliderProxy(c);
  impl_->dynamics.addCollisionObject(s.object.get());
}

void PhysicsSystem::RemoveStandalone(Collider& c) {
  auto& s = c.state_;
  if (!s.object) return;
  impl_->dynamics.removeCollisionObject(s.object.get());
  s.object.reset();
}

// Filter data of a collider from its current placement, and the flags of its Bullet object.
void PhysicsSystem::UpdateColliderProxy(Collider& c) {
  auto& s = c.state_;
  const int layer = LayerOf(c);
  s.proxy.collider = &c;
  s.proxy.body = nullptr;
  s.proxy.layerBits = 1u << layer;
  s.proxy.meets = layers_.CollisionMask(layer);
  s.proxy.owner = OwnerOf(s.body, s.controller);
  s.proxy.trigger = c.isTrigger;
  s.proxy.dynamic = false;
  if (!s.object) return;
  int flags = s.object->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  flags |=
      s.proxy.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  s.object->setCollisionFlags(flags);
  // Objects that move with a body stay awake so that their pairs are tested every step; static
  // ones sleep, and are tested while whatever touches them is awake.
  s.object->forceActivationState(s.proxy.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsSystem::RefreshProxy(Collider& c) {
  auto& s = c.state_;
  if (!s.object) {
    UpdateColliderProxy(c);
    return;
  }
  impl_->dynamics.removeCollisionObject(s.object.get());
  UpdateColliderProxy(c);
  impl_->dynamics.addCollisionObject(s.object.get());
}

void PhysicsSystem::RefreshBodyProxy(Rigidbody& b) {
  auto& s = b.state_;
  if (!s.body) return;
  impl_->dynamics.removeRigidBody(s.body.get());
  impl_->dynamics.addRigidBody(s.body.get());
  if (!b.useGravity) s.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsSystem::DetachFromBody(Collider& c) {
  auto& s = c.state_;
  if (s.childIndex < 0 || !s.body) {
    s.childIndex = -1;
    return;
  }
  auto& solids = s.body->state_.solids;
  solids.erase(std::remove(solids.begin(), solids.end(), &c), solids.end());
  s.childIndex = -1;
  // The compound still points at this collider's shape until it is rebuilt.
  RebuildCompound(*s.body);
}

// Puts colliders whose surroundings changed where they belong: solids in the compound of the
// nearest registered body above them, or on their own in Bullet's world (riding on a capsule,
// or static); triggers only in the index, noting the body or capsule they move with. Then
// rebuilds the compounds that changed.
void PhysicsSystem::ResolveAttachments() {
  std::vector<ObjectId> pending;
  pending.swap(pendingColliders_);
  for (ObjectId id : pending) {
    auto* c = static_cast<Collider*>(Object::Resolve(id));
    if (c && c->state_.registered) Place(*c);
  }
  std::vector<ObjectId> bodies;
  bodies.swap(pendingBodies_);
  for (ObjectId id : bodies) {
    auto* b = static_cast<Rigidbody*>(Object::Resolve(id));
    if (b && b->state_.registered && b->state_.compoundDirty) RebuildCompound(*b);
  }
}

void PhysicsSystem::Place(Collider& c) {
  auto& s = c.state_;
  Rigidbody* body = nullptr;
  CharacterController* controller = dynamic_cast<CharacterController*>(&c);
  if (!controller) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      const SceneObject& o = t->sceneObject();
      if (auto* rb = o.GetComponent<Rigidbody>(); rb && rb->state_.registered) {
        body = rb;
        break;
      }
      if (auto* cc = o.GetComponent<CharacterController>(); cc && cc->state_.registered) {
        controller = cc;
        break;
      }
    }
  }
  const bool triggerChanged = s.lastTrigger != c.isTrigger;
  s.lastTrigger = c.isTrigger;
  if (triggerChanged) UpdatePose(c);  // into the other tree
  if (body && !c.isTrigger) {
    if (s.childIndex >= 0 && s.body == body) return;
    DetachFromBody(c);
    RemoveStandalone(c);
    SetBody(c, body);
    s.controller = nullptr;
    UpdateColliderProxy(c);
    s.childIndex = static_cast<int>(body->state_.solids.size());
    body->state_.solids.push_back(&c);
    MarkCompoundDirty(*body);
    return;
  }
  DetachFromBody(c);
  SetBody(c, body);
  s.controller = controller;
  if (c.isTrigger) {
    RemoveStandalone(c);
    UpdateColliderProxy(c);
  } else if (!s.object) {
    AddStandalone(c);
  } else if (s.proxy.owner != OwnerOf(body, controller) || triggerChanged) {
    RefreshProxy(c);
  }
}

void PhysicsSystem::SetBody(Collider& c, Rigidbody* body) {
  Rigidbody*& now = c.state_.body;
  if (now == body) return;
  if (now) --now->state_.riders;
  now = body;
  if (now) ++now->state_.riders;
}

void PhysicsSystem::MarkCompoundDirty(Rigidbody& b) {
  if (b.state_.compoundDirty) return;
  b.state_.compoundDirty = true;
  pendingBodies_.push_back(b.id());
}

void PhysicsSystem::RebuildCompound(Rigidbody& b) {
  auto& s = b.state_;
  s.compoundDirty = false;
  if (!s.body) {
    // Built with the Bullet body; a body with solids is simulated, so it gets one at its sync.
    for (std::size_t i = 0; i < s.solids.size(); ++i)
      s.solids[i]->state_.childIndex = static_cast<int>(i);
    // Solids to carry: the next sync looks at the body again and brings it into Bullet.
    if (!s.solids.empty()) s.appliedMass = -1.0f;
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(false);
  const Transform& bt = b.transform();
  const Quaternion inv = glm::inverse(bt.rotation());
  const Vector3 origin = bt.position();
  std::uint32_t bits = 0, meets = 0;
  for (std::size_t i = 0; i < s.solids.size(); ++i) {
    Collider& c = *s.solids[i];
    auto& cs = c.state_;
    cs.childIndex = static_cast<int>(i);
    const Vector3 local = inv * (ColliderWorldCenter(*cs.transform, cs.desc) - origin);
    const Quaternion localRot = inv * c.transform().rotation();
    compound->addChildShape(ToBt(local, localRot), cs.shape.get());
    const int layer = LayerOf(c);
    bits |= 1u << layer;
    meets |= layers_.CollisionMask(layer);
  }
  s.proxy.layerBits = bits;
  s.proxy.meets = meets;
  s.proxy.trigger = false;
  s.body->setCollisionShape(compound.get());
  if (s.compound) impl_->retiredShapes.push_back(std::move(s.compound));
  s.compound = std::move(compound);
  s.appliedMass = -1.0f;  // inertia follows the new shape
  ApplySettings(b);
  RefreshBodyProxy(b);
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::ApplySettings(Rigidbody& b) {
  auto& s = b.state_;
  if (!s.body) {
    if (!b.isKinematic) {
      WakeDormant(b);  // into the simulation, with every setting applied
      return;
    }
    // Nothing to apply to yet: the fields are noted, so an unchanged body is seen as such.
    s.appliedKinematic = true;
    s.appliedMass = b.mass;
    s.appliedGravity = b.useGravity;
    s.appliedDrag = b.drag;
    s.appliedAngularDrag = b.angularDrag;
    s.appliedConstraints = b.constraints;
    s.proxy.dynamic = false;
    return;
  }
  btRigidBody* rb = s.body.get();
  bool refresh = false;
  if (s.appliedKinematic != b.isKinematic || s.appliedMass != b.mass) {
    WakeDormant(b);
    const bool becameDynamic = s.appliedKinematic && !b.isKinematic;
    const bool kindChanged = s.appliedKinematic != b.isKinematic;
    s.appliedKinematic = b.isKinematic;
    s.appliedMass = b.mass;
    if (b.isKinematic) {
      rb->setMassProps(0.0f, btVector3(0, 0, 0));
      rb->updateInertiaTensor();  // the solver reads the world tensor: none, or it turns
      rb->setCollisionFlags((rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      const float mass = std::max(b.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (s.compound && s.compound->getNumChildShapes() > 0)
        s.compound->calculateLocalInertia(mass, inertia);
      else
        btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
      rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setMassProps(mass, inertia);
      rb->updateInertiaTensor();
      if (becameDynamic) {
        // Take the pose the transform has now; the body's velocity starts from rest.
        const Transform& t = b.transform();
        PlaceAtRest(*rb, t);
        s.writtenPosition = t.position();
        s.writtenRotation = t.rotation();
      }
      rb->forceActivationState(ACTIVE_TAG);
      rb->activate(true);
      // Small, fast bodies (bullets, thrown items) get swept so they do not tunnel.
      btVector3 center;
      btScalar radius = 0.5f;
      if (s.compound && s.compound->getNumChildShapes() > 0)
        s.compound->getBoundingSphere(center, radius);
      rb->setCcdMotionThreshold(radius * 0.5f);
      rb->setCcdSweptSphereRadius(radius * 0.4f);
    }
    s.proxy.dynamic = !b.isKinematic;
    refresh = kindChanged;
    // A dormant body held to this one by a joint must move with it now.
    if (kindChanged && !b.isKinematic)
      for (const Joint* j : s.joints)
        for (Rigidbody* held : {j->state_.own, j->state_.other})
          if (held && held != &b) WakeDormant(*held);
    s.appliedGravity = !b.useGravity;  // gravity must be set again after mass changes
  }
  if (s.appliedGravity != b.useGravity) {
    s.appliedGravity = b.useGravity;
    int flags = rb->getFlags();
    if (b.useGravity) {
      rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(impl_->dynamics.getGravity());
    } else {
      rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
  }
  if (s.appliedDrag != b.drag || s.appliedAngularDrag != b.angularDrag) {
    s.appliedDrag = b.drag;
    s.appliedAngularDrag = b.angularDrag;
    // Bullet keeps (1 - damping)^dt of the velocity; the game's drag takes exp(-drag dt).
    auto damping = [](float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); };
    rb->setDamping(damping(b.drag), damping(b.angularDrag));
  }
  if (s.appliedConstraints != b.constraints) {
    s.appliedConstraints = b.constraints;
    const int c = b.constraints;
    rb->setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                  (c & kFreezePositionZ) ? 0 : 1));
    rb->setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                   (c & kFreezeRotationZ) ? 0 : 1));
  }
  if (refresh) RefreshBodyProxy(b);
}

// A kinematic body with no solids (the limbs of a ragdoll in waiting, their colliders off) can
// meet nothing: the filter turns down every pair of a body whose layers are none. Unless a joint
// ties it to a moving body, nothing in the simulation reads its pose either, so it sleeps in
// Bullet's world: no pose is written, no box moved and no velocity worked out for it each step,
// which for a crowd of zombies is most of their bodies. It wakes, taking its transform's pose,
// when it gets a solid, turns dynamic, a joint ties it to a moving body, or the game asks the
// body anything.
bool PhysicsSystem::CanSleepKinematic(const Rigidbody& b) const {
  const auto& s = b.state_;
  if (!b.isKinematic || !s.solids.empty() || (s.body && s.compoundDirty)) return false;
  for (const Joint* j : s.joints) {
    const Rigidbody* other = j->state_.own == &b ? j->state_.other : j->state_.own;
    if (other && !other->isKinematic) return false;
  }
  return true;
}

void PhysicsSystem::WakeDormant(Rigidbody& b) {
  auto& s = b.state_;
  if (!s.dormant || !s.registered) return;
  s.dormant = false;
  s.poseKnown = false;
  if (!s.body) {
    CreateBulletBody(b);
  } else {
    PlaceAtRest(*s.body, b.transform());
  }
  s.body->forceActivationState(b.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void PhysicsSystem::SyncBody(Rigidbody& b) {
  auto& s = b.state_;
  if (!b.isKinematic) ++movingBodies_;
  // Still dormant: nothing about it changed (a change of its solids or of a joint's body wakes
  // it where that happens).
  if (s.dormant && b.isKinematic && s.appliedKinematic && s.appliedMass == b.mass &&
      s.appliedGravity == b.useGravity && s.appliedDrag == b.drag &&
      s.appliedAngularDrag == b.angularDrag && s.appliedConstraints == b.constraints &&
      !s.hasMovePosition && !s.hasMoveRotation)
    return;
  ApplySettings(b);
  btRigidBody* rb = s.body.get();
  Transform& t = *s.transform;
  if (s.hasMovePosition || s.hasMoveRotation) {
    const Vector3 p = s.hasMovePosition ? s.movePosition : t.position();
    const Quaternion q = s.hasMoveRotation ? s.moveRotation : t.rotation();
    s.hasMovePosition = s.hasMoveRotation = false;
    t.SetPositionAndRotation(p, q);
  }
  if (CanSleepKinematic(b)) {
    if (!s.dormant) {
      s.dormant = true;
      if (rb) rb->forceActivationState(ISLAND_SLEEPING);
    }
    return;
  }
  WakeDormant(b);
  rb = s.body.get();
  impl_->dynamics.awake.push_back(rb);
  const bool moved = !s.poseKnown || t.version() != s.seenVersion;
  if (s.compoundDirty) {
    RebuildCompound(b);
    for (Collider* c : s.solids) c->state_.childPlaced = false;
  } else {
    // Solids that moved against the body (animated limbs under a kinematic root) move their
    // child shapes; neither having moved, the child stays where it is.
    const Quaternion inv = glm::inverse(t.rotation());
    const Vector3 origin = t.position();
    bool shifted = false;
    for (Collider* c : s.solids) {
      auto& cs = c->state_;
      if (cs.transform == s.transform) continue;
      if (!moved && cs.childPlaced && cs.childVersion == cs.transform->version()) continue;
      const btTransform local = ToBt(inv * (ColliderWorldCenter(*cs.transform, cs.desc) - origin),
                                     inv * cs.transform->rotation());
      cs.childVersion = cs.transform->version();
      cs.childPlaced = true;
      const btTransform& now = s.compound->getChildTransform(cs.childIndex);
      if ((now.getOrigin() - local.getOrigin()).length2() < 1e-10f &&
          now.getRotation().dot(local.getRotation()) > 0.999999f)
        continue;
      s.compound->updateChildTransform(cs.childIndex, local, false);
      shifted = true;
    }
    if (shifted) s.compound->recalculateLocalAabb();
  }
  if (b.isKinematic) {
    // Bullet works out a kinematic body's velocity from its last two poses: one that stood
    // still keeps its pose.
    if (moved) {
      rb->setWorldTransform(ToBt(t.position(), t.rotation()));
      s.seenVersion = t.version();
      s.poseKnown = true;
    }
    return;
  }
  s.poseKnown = false;
  if (t.position() != s.writtenPosition || t.rotation() != s.writtenRotation) {
    // The game moved the transform of a dynamic body (or asked for MovePosition): it goes
    // there.
    rb->setWorldTransform(ToBt(t.position(), t.rotation()));
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    rb->activate(true);
    s.writtenPosition = t.position();
    s.writtenRotation = t.rotation();
  }
}

// ---------------------------------------------------------------- colliders

// A collider whose transform's version and layer are as last seen has not moved; its fields
// are still asked for its shape, at the scale last read.
void PhysicsSystem::SyncCollider(Collider& c, bool layersMayDiffer, bool scalesMayDiffer) {
  auto& s = c.state_;
  bool repose = false;
  if (layersMayDiffer) {
    const int layer = c.sceneObject().layer();
    if (layer != s.lastLayer) {
      s.lastLayer = layer;
      if (s.childIndex >= 0 && s.body)
        MarkCompoundDirty(*s.body);
      else
        RefreshProxy(c);
      repose = true;  // into its new layer's tree
    }
  }
  if (c.isTrigger != s.lastTrigger) pendingColliders_.push_back(c.id());
  const Transform& t = *s.transform;
  const bool changed = t.version() != s.seenVersion;
  if (changed) {
    if (t.parent() != s.lastParent) {
      s.lastParent = t.parent();
      MarkSubtree(c.sceneObject());
    }
    if (scalesMayDiffer) s.seenScale = t.lossyScale();
  }
  const ShapeDesc desc = c.DescribeScaled(s.seenScale);
  if (!(desc == s.desc)) {
    BuildShape(c, desc);
    if (s.childIndex >= 0 && s.body) MarkCompoundDirty(*s.body);
    repose = true;
  }
  if (!repose && !MovedSinceRead(c)) return;
  UpdatePose(c);
  if (!s.object) return;
  s.object->setWorldTransform(PoseOf(c));
  if (s.proxy.owner) return;  // awake: Bullet refreshes its box in the step
  impl_->dynamics.updateSingleAabb(s.object.get());
  WakeBodiesAround(c);
}

// A static collider that moved or changed may leave sleeping bodies hanging or still inside.
void PhysicsSystem::WakeBodiesAround(Collider& c) {
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (const PhysicsProxy* p = ProxyOf(o); p && p->dynamic) o->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  c.state_.shape->getAabb(PoseOf(c), lo, hi);
  impl_->broadphase.aabbTest(lo, hi, waker);
}

void PhysicsSystem::SyncIn() {
  bool layersMayDiffer = world_.layerChanges() != layerChanges_;
  layerChanges_ = world_.layerChanges();
  const bool scalesMayDiffer = world_.scaleChanges() != scaleChanges_;
  scaleChanges_ = world_.scaleChanges();
  if (layers_.version() != layersVersion_) {
    layersVersion_ = layers_.version();
    for (Collider* c : colliders_) c->state_.lastLayer = -1;  // re-pairs everything below
    layersMayDiffer = true;
  }
  ResolveAttachments();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (i + kPrefetchAhead < colliders_.size()) Prefetch(*colliders_[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < colliders_.size())
      __builtin_prefetch(colliders_[i + kPrefetchAhead / 2]->state_.transform);
    SyncCollider(*colliders_[i], layersMayDiffer, scalesMayDiffer);
  }
  ResolveAttachments();
  movingBodies_ = 0;
  impl_->dynamics.awake.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (i + kPrefetchAhead < bodies_.size()) Prefetch(*bodies_[i + kPrefetchAhead]);
    SyncBody(*bodies_[i]);
  }
  BuildJoints();
}

void PhysicsSystem::SyncTransforms() {
  SyncIn();
  impl_->retiredShapes.clear();
  impl_->retiredMeshes.clear();
}

// ---------------------------------------------------------------- joints

// A joint is linked as soon as both its bodies are registered: its frames are fixed in the pose
// they have then, so the joint starts relaxed. Its Bullet constraint follows once both bodies
// are in Bullet's world: two ragdoll limbs in waiting are linked without one.
void PhysicsSystem::BuildJoints() {
  if (unlinkedJoints_ > 0)
    for (Joint* j : joints_)
      if (!j->state_.linked && LinkJoint(*j)) waitingJoints_.push_back(j->id());
  if (waitingJoints_.empty()) return;
  std::vector<ObjectId> waiting;
  waiting.swap(waitingJoints_);
  for (ObjectId id : waiting) {
    auto* j = static_cast<Joint*>(Object::Resolve(id));
    if (!j || !j->state_.registered || !j->state_.linked || j->state_.constraint) continue;
    auto& s = j->state_;
    Rigidbody* own = s.own;
    Rigidbody* other = s.other;
    // Waits for the one without a Bullet body (CreateBulletBody names it again).
    if (!own->state_.body || (other && !other->state_.body)) continue;
    btRigidBody& a = *own->state_.body;
    btRigidBody& b = other ? *other->state_.body : btTypedConstraint::getFixedBody();
    s.constraint = j->Build(a, b, ToBt(s.frameOwnPosition, s.frameOwnRotation),
                            ToBt(s.frameOtherPosition, s.frameOtherRotation));
    if (!s.constraint) continue;
    const float dt = world_.time().fixedDeltaTime();
    const float breakLoad = std::min(j->breakForce, j->breakTorque);
    if (breakLoad < std::numeric_limits<float>::max())
      s.constraint->setBreakingImpulseThreshold(breakLoad * dt);
    impl_->dynamics.addConstraint(s.constraint.get(), !j->enableCollision);
    a.activate(true);
    if (other) b.activate(true);
  }
}

bool PhysicsSystem::LinkJoint(Joint& j) {
  auto& s = j.state_;
  Rigidbody* own = j.GetComponent<Rigidbody>();
  if (!own || !own->state_.registered) {
    if (!own && !s.warned) {
      s.warned = true;
      Log::Warning("Joint on '" + j.sceneObject().name() + "' needs a Rigidbody on its object");
    }
    return false;
  }
  Rigidbody* other = j.connectedBody.get();
  // Connected to a body that is gone: it holds nothing (only a joint never connected holds
  // its body in the world).
  if (!other && !j.connectedBody.id().IsNull()) return false;
  if (other && (!other->state_.registered || other == own)) return false;
  const Transform& ta = own->transform();
  // The frame sits at the anchor in the own body's space; the other body's frame is where
  // that anchor is in its space now.
  const Vector3 anchorWorld = ta.TransformPoint(j.anchor);
  const Quaternion frameRot = j.FrameRotation();
  const Quaternion worldFrameRot = ta.rotation() * frameRot;
  s.frameOwnPosition = glm::inverse(ta.rotation()) * (anchorWorld - ta.position());
  s.frameOwnRotation = frameRot;
  if (other) {
    const Transform& tb = other->transform();
    const Quaternion invB = glm::inverse(tb.rotation());
    s.frameOtherPosition = invB * (anchorWorld - tb.position());
    s.frameOtherRotation = invB * worldFrameRot;
  } else {
    s.frameOtherPosition = anchorWorld;
    s.frameOtherRotation = worldFrameRot;
  }
  s.linked = true;
  --unlinkedJoints_;
  s.own = own;
  s.other = other;
  own->state_.joints.push_back(&j);
  if (other) other->state_.joints.push_back(&j);
  // A dormant body tied to a moving one moves with it from now on.
  if (other && !other->isKinematic) WakeDormant(*own);
  if (other && !own->isKinematic) WakeDormant(*other);
  return true;
}

void PhysicsSystem::DropJoint(Joint& j) {
  auto& s = j.state_;
  if (!s.linked) return;
  if (s.constraint) {
    impl_->dynamics.removeConstraint(s.constraint.get());
    s.constraint.reset();
  }
  s.linked = false;
  ++unlinkedJoints_;
  for (Rigidbody* b : {s.own, s.other}) {
    if (!b) continue;
    auto& list = b->state_.joints;
    list.erase(std::remove(list.begin(), list.end(), &j), list.end());
  }
  s.own = s.other = nullptr;
}

// Projection: a body held by locked motions is put back where its joint holds it once it
// strays past the joint's distance or angle. The dynamic side moves; when both are dynamic,
// the connected body follows the joint's own.
void PhysicsSystem::ProjectJoints() {
  for (Joint* j : joints_) {
    auto& s = j->state_;
    if (!s.constraint || !s.own) continue;
    const bool position = j->ProjectsPosition();
    const bool rotation = j->ProjectsRotation();
    if (!position && !rotation) continue;
    btRigidBody* a = s.own->state_.body.get();
    btRigidBody* b = s.other ? s.other->state_.body.get() : nullptr;
    const bool bMoves = b && !s.other->isKinematic;
    const bool aMoves = !s.own->isKinematic;
    if (!bMoves && !aMoves) continue;
    const btTransform frameA = ToBt(s.frameOwnPosition, s.frameOwnRotation);
    const btTransform frameB = ToBt(s.frameOtherPosition, s.frameOtherRotation);
    const btTransform poseB = b ? b->getWorldTransform() : btTransform::getIdentity();
    btRigidBody* mover = bMoves ? b : a;
    const btTransform target = bMoves ? a->getWorldTransform() * frameA * frameB.inverse()
                                      : poseB * frameB * frameA.inverse();
    btTransform pose = mover->getWorldTransform();
    bool changed = false;
    if (position &&
        (pose.getOrigin() - target.getOrigin()).length() > j->projectionDistanceLimit()) {
      pose.setOrigin(target.getOrigin());
      changed = true;
    }
    if (rotation) {
      const float angle = glm::degrees(
          static_cast<float>(pose.getRotation().angleShortestPath(target.getRotation())));
      if (angle > j->projectionAngleLimit()) {
        pose.setRotation(target.getRotation());
        changed = true;
      }
    }
    if (!changed) continue;
    mover->setWorldTransform(pose);
    mover->setInterpolationWorldTransform(pose);
    btRigidBody* leader = mover == b ? a : b;
    if (leader) {
      mover->setLinearVelocity(leader->getLinearVelocity());
      mover->setAngularVelocity(leader->getAngularVelocity());
    }
  }
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::Step(float dt) {
  if (dt <= 0.0f) return;
  stepping_ = true;
  SyncIn();
  for (int l = 0; l < 32; ++l)
    for (btDbvt* tree : {&impl_->solids[l], &impl_->triggers[l]})
      if (tree->m_root) tree->optimizeIncremental(1 + tree->m_leaves / 100);
  // With every body kinematic there is nothing to simulate (CrowdWorld, CrowdBroadphase).
  const bool quiet = movingBodies_ == 0;
  impl_->dynamics.quiet = quiet;
  impl_->broadphase.m_deferedcollide = quiet;
  impl_->dynamics.stepSimulation(dt, 0, dt);
  impl_->broadphase.m_deferedcollide = false;
  // Only a body the simulation moves can be projected, break a joint (kinematic bodies on both
  // sides take no load) or be pulled back.
  if (movingBodies_ > 0) {
    ProjectJoints();
    // Broken joints go the way of the engine: their components are destroyed.
    for (Joint* j : joints_)
      if (j->state_.constraint && !j->state_.constraint->isEnabled()) world_.Destroy(j);
    PullDynamicPoses();
    // Colliders carried by dynamic bodies are queried where the step left them.
    for (Collider* c : colliders_) {
      const Rigidbody* b = c->state_.body;
      if (b && !b->isKinematic && MovedSinceRead(*c)) UpdatePose(*c);
    }
  }
  impl_->retiredShapes.clear();
  impl_->retiredMeshes.clear();
  GatherContacts();
  stepping_ = false;
  DeliverContacts();
}

void PhysicsSystem::PullDynamicPoses() {
  // Parents first, so that a limb written after its parent keeps the pose Bullet gave it.
  std::vector<std::pair<int, Rigidbody*>>& order = impl_->pullOrder;
  order.clear();
  for (Rigidbody* b : bodies_) {
    if (b->isKinematic || !b->state_.body || !b->state_.body->isActive()) continue;
    int depth = 0;
    for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, b);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& entry : order) {
    Rigidbody* b = entry.second;
    const btTransform& pose = b->state_.body->getWorldTransform();
    Transform& t = b->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b->state_.writtenPosition = t.position();
    b->state_.writtenRotation = t.rotation();
  }
}

Collider* PhysicsSystem::ChildCollider(const void* collisionObject, int childIndex) const {
  const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(collisionObject));
  if (!p) return nullptr;
  if (p->collider) return p->collider;
  if (!p->body) return nullptr;
  const auto& solids = p->body->state_.solids;
  if (solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
  return solids.front();
}

namespace {

// The point of a box, sphere or capsule nearest to `p` (p itself inside); false for a mesh.
bool ClosestOnShape(const ShapeDesc& d, const btTransform& pose, const Vector3& p, Vector3* out) {
  const Vector3 c = FromBt(pose.getOrigin());
  const Quaternion q = FromBt(pose.getRotation());
  const Vector3 local = glm::inverse(q) * (p - c);
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      *out = c + q * glm::clamp(local, -d.halfExtents, d.halfExtents);
      return true;
    case ShapeDesc::Kind::Sphere: {
      const float len = glm::length(local);
      *out = len <= d.radius ? p : c + q * (local * (d.radius / len));
      return true;
    }
    case ShapeDesc::Kind::Capsule: {
      const float half = std::max(0.0f, d.height * 0.5f - d.radius);
      Vector3 axis(0.0f);
      axis[std::clamp(d.axis, 0, 2)] = 1.0f;
      const Vector3 onSegment = axis * std::clamp(glm::dot(local, axis), -half, half);
      const Vector3 off = local - onSegment;
      const float len = glm::length(off);
      *out = len <= d.radius ? p : c + q * (onSegment + off * (d.radius / len));
      return true;
    }
    case ShapeDesc::Kind::Mesh:
      return false;
  }
  return false;
}

struct AnyPenetration final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0.0f) hit = true;
    return 0;
  }
};

}  // namespace

// Whether two colliders' shapes overlap where they stand now. A sphere of radius 0 has no room
// to overlap anything, also from inside another shape: a trigger shrunk to nothing (the player's
// noise sensor while he is silent) is not there, and growing it again starts its contacts anew.
bool PhysicsSystem::Overlap(Collider& a, Collider& b) {
  for (const Collider* c : {&a, &b})
    if (c->state_.desc.kind == ShapeDesc::Kind::Sphere && c->state_.desc.radius <= 0.0f)
      return false;
  for (int side = 0; side < 2; ++side) {
    Collider& sphere = side == 0 ? a : b;
    Collider& other = side == 0 ? b : a;
    if (sphere.state_.desc.kind != ShapeDesc::Kind::Sphere) continue;
    const Vector3 center = sphere.state_.worldCenter;
    Vector3 nearest;
    if (!ClosestOnShape(other.state_.desc, PoseOf(other), center,
                        &nearest))
      break;
    const float r = sphere.state_.desc.radius;
    return glm::dot(nearest - center, nearest - center) <= r * r;
  }
  AnyPenetration cb;
  Probe pa(a.state_.shape.get(), PoseOf(a), &a.state_.proxy);
  Probe pb(b.state_.shape.get(), PoseOf(b), &b.state_.proxy);
  impl_->dynamics.contactPairTest(&pa.object, &pb.object, cb);
  return cb.hit;
}

void PhysicsSystem::GatherContacts() {
  std::vector<Pair>& current = impl_->current;
  PairTable& index = impl_->currentIndex;
  current.clear();
  index.Clear(impl_->pairs.size());
  auto pairOf = [&](Collider& c0, Collider& c1, bool trigger) -> Pair& {
    const auto& s0 = c0.state_;
    const auto& s1 = c1.state_;
    const auto [at, added] = index.TryEmplace(PairKey(s0.serial, s1.serial), current.size());
    if (added) {
      Pair& p = current.emplace_back();
      const bool zeroFirst = s0.serial < s1.serial;
      p.a = zeroFirst ? c0.id() : c1.id();
      p.b = zeroFirst ? c1.id() : c0.id();
      p.serialA = zeroFirst ? s0.serial : s1.serial;
      p.serialB = zeroFirst ? s1.serial : s0.serial;
      p.trigger = trigger;
    }
    return current[at];
  };

  // Solids: what Bullet's step found touching, where a dynamic body takes part.
  btCollisionDispatcher& d = impl_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ChildCollider(o0, pt.m_index0);
      Collider* c1 = ChildCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const auto& s0 = c0->state_;
      const auto& s1 = c1->state_;
      const void* own0 = OwnerOf(s0.body, s0.controller);
      if (own0 && own0 == OwnerOf(s1.body, s1.controller)) continue;
      if (!((s0.body && !s0.body->isKinematic) || (s1.body && !s1.body->isKinematic))) continue;
      if (!(layers_.CollisionMask(LayerOf(*c0)) & (1u << LayerOf(*c1)))) continue;
      Pair& p = pairOf(*c0, *c1, false);
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 normalTo0 = FromBt(pt.m_normalWorldOnB);
      const Vector3 normalToA = p.a == c0->id() ? normalTo0 : -normalTo0;
      p.contactsOnA.push_back(
          {FromBt(pt.getPositionWorldOnB()), normalToA, static_cast<float>(pt.getDistance())});
      p.impulseOnA += normalToA * static_cast<float>(pt.getAppliedImpulse());
    }
  }

  // Triggers: each collider that moves with a body or capsule looks, in the layers it meets,
  // for triggers (and, being a trigger itself, for solids too) that it overlaps. Static
  // colliders never look; a pair both of whose sides look is taken from its older side.
  // A looker's box is its leaf's (the room around the shape adds candidates, not hits); the
  // leaves are filed under the layer and kind they have after the sync.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (i + kPrefetchAhead < colliders_.size()) Prefetch(*colliders_[i + kPrefetchAhead]);
    Collider* q = colliders_[i];
    auto& qs = q->state_;
    const void* qOwner = OwnerOf(qs.body, qs.controller);
    if (!qOwner || !qs.leaf) continue;
    const std::uint32_t meets = layers_.CollisionMask(qs.leafLayer);
    if (!(meets & (impl_->triggerLayers | (qs.leafTrigger ? impl_->solidLayers : 0u)))) continue;
    impl_->Overlapping(meets, qs.leafTrigger, true, qs.leaf->volume, [&](Collider* c) {
      if (c == q) return;
      const auto& cs = c->state_;
      const void* cOwner = OwnerOf(cs.body, cs.controller);
      if (cOwner == qOwner) return;
      if (cOwner && cs.serial < qs.serial) return;
      if (Overlap(*q, *c)) pairOf(*q, *c, true);
    });
  }

  // Pairs that touched before keep their place, so calls come in the order contacts began.
  std::vector<Pair>& ordered = impl_->ordered;
  ordered.clear();
  std::vector<char>& taken = impl_->taken;
  taken.assign(current.size(), 0);
  for (const Pair& old : impl_->pairs) {
    const std::size_t at = index.Find(PairKey(old.serialA, old.serialB));
    if (at == PairTable::kNone) continue;
    taken[at] = 1;
    ordered.push_back(std::move(current[at]));
  }
  for (std::size_t i = 0; i < current.size(); ++i)
    if (!taken[i]) ordered.push_back(std::move(current[i]));
  // previous <- pairs <- ordered; the old previous becomes the next step's scratch.
  std::swap(impl_->previousPairs, impl_->pairs);
  std::swap(impl_->pairs, ordered);
  impl_->pairIndex.Clear(impl_->pairs.size());
  for (std::size_t i = 0; i < impl_->pairs.size(); ++i)
    impl_->pairIndex.TryEmplace(PairKey(impl_->pairs[i].serialA, impl_->pairs[i].serialB), i);
}

void PhysicsSystem::DeliverContacts() {
  using Call = ContactCall;
  // The collider behind a pair side while it is still in the world under the same
  // registration; a collider disabled or destroyed since has lost its contacts silently.
  auto live = [](ObjectId id, std::uint32_t serial) -> Collider* {
    auto* c = static_cast<Collider*>(Object::Resolve(id));
    if (!c || !c->state_.registered || c->state_.serial != serial) return nullptr;
    return c;
  };
  PairTable& before = impl_->before;
  before.Clear(impl_->previousPairs.size());
  std::vector<DueCall>& due = impl_->due;
  due.clear();
  for (std::size_t i = 0; i < impl_->previousPairs.size(); ++i) {
    const Pair& p = impl_->previousPairs[i];
    const std::uint64_t key = PairKey(p.serialA, p.serialB);
    before.TryEmplace(key, i);
    if (impl_->pairIndex.Find(key) == PairTable::kNone) due.push_back({Call::Exit, i, true});
  }
  for (std::size_t i = 0; i < impl_->pairs.size(); ++i) {
    const Pair& p = impl_->pairs[i];
    const bool stays = before.Find(PairKey(p.serialA, p.serialB)) != PairTable::kNone;
    due.push_back({stays ? Call::Stay : Call::Enter, i, false});
  }
  // Delivery works on copies: a callback may register colliders, which never touches these.
  // The step before stays in previousPairs until the next gathering, which takes it as scratch.
  const std::vector<Pair>& previous = impl_->previousPairs;
  impl_->delivering = impl_->pairs;
  const std::vector<Pair>& now = impl_->delivering;

  std::vector<ObjectId>& receivers = impl_->receivers;
  auto deliverSide = [&](const Pair& p, Call call, bool sideA) {
    Collider* self = live(sideA ? p.a : p.b, sideA ? p.serialA : p.serialB);
    Collider* other = live(sideA ? p.b : p.a, sideA ? p.serialB : p.serialA);
    if (!self || !other) return false;
    // A contact that lasts is told only to components that listen for it; the others' calls
    // would do nothing.
    ComponentPhase phase = p.trigger ? kPhaseTrigger : kPhaseCollision;
    if (call == Call::Stay) phase = p.trigger ? kPhaseTriggerStay : kPhaseCollisionStay;
    receivers.clear();
    auto gather = [&](const SceneObject& o) {
      for (const auto& comp : o.components())
        if (comp->IsAlive() && comp->Overrides(phase)) receivers.push_back(comp->id());
    };
    gather(self->sceneObject());
    const Component* owner = self->state_.body ? static_cast<Component*>(self->state_.body)
                                               : static_cast<Component*>(self->state_.controller);
    if (owner && &owner->sceneObject() != &self->sceneObject()) gather(owner->sceneObject());
    if (receivers.empty()) return true;

    Collision collision;
    if (!p.trigger) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      const float sign = sideA ? 1.0f : -1.0f;
      collision.contacts = p.contactsOnA;
      for (ContactPoint& cp : collision.contacts) cp.normal *= sign;
      collision.impulse = p.impulseOnA * sign;
      auto velocity = [](const Collider& c) {
        if (c.state_.body && c.state_.body->state_.body)
          return FromBt(c.state_.body->state_.body->getLinearVelocity());
        if (c.state_.controller) return c.state_.controller->velocity();
        return Vector3(0.0f);
      };
      collision.relativeVelocity = velocity(*other) - velocity(*self);
      if (call == Call::Exit) collision.contacts.clear();
    }
    for (ObjectId id : receivers) {
      // Every call may have changed the world: check both colliders and the receiver again.
      auto* comp = static_cast<Component*>(Object::Resolve(id));
      if (!comp || !comp->sceneObject().activeInHierarchy()) continue;
      self = live(sideA ? p.a : p.b, sideA ? p.serialA : p.serialB);
      other = live(sideA ? p.b : p.a, sideA ? p.serialB : p.serialA);
      if (!self || !other) return false;
      if (p.trigger) {
        if (call == Call::Enter)
          comp->OnTriggerEnter(*other);
        else if (call == Call::Stay)
          comp->OnTriggerStay(*other);
        else
          comp->OnTriggerExit(*other);
      } else {
        if (call == Call::Enter)
          comp->OnCollisionEnter(collision);
        else if (call == Call::Stay)
          comp->OnCollisionStay(collision);
        else
          comp->OnCollisionExit(collision);
      }
    }
    return true;
  };
  for (const DueCall& d : due) {
    const Pair& p = d.fromPrevious ? previous[d.pair] : now[d.pair];
    // A lasting contact reaches nobody while no component anywhere listens for one (asked at
    // each pair: a callback may add a listener).
    if (d.call == Call::Stay &&
        !AnyComponentListens(p.trigger ? kPhaseTriggerStay : kPhaseCollisionStay))
      continue;
    if (deliverSide(p, d.call, true)) deliverSide(p, d.call, false);
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsSystem::HitTriggers(QueryTriggerInteraction q) const {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

bool PhysicsSystem::Accepts(const Collider& c, std::uint32_t mask, bool hitTriggers) const {
  const int layer = c.sceneObject().layer();
  if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
  return hitTriggers || !c.isTrigger;
}

namespace {

void FillHit(RaycastHit* hit, Collider* c, const Vector3& point, const Vector3& normal,
             float distance) {
  if (!hit) return;
  hit->collider = c;
  hit->point = point;
  hit->normal = normal;
  hit->distance = distance;
}

Vector3 Normalized(const btVector3& v, const Vector3& fallback) {
  const Vector3 n = FromBt(v);
  const float len = glm::length(n);
  return len > 1e-6f ? n / len : fallback;
}

// Where a ray from `o` along the unit `dir` first enters a box, sphere or capsule, within
// `maxT`. Rays that start inside a shape do not hit it. Returns -1 when it misses, -2 for a
// mesh (Bullet answers those).
float RayShape(const ShapeDesc& d, const btTransform& pose, const Vector3& o, const Vector3& dir,
               float maxT, Vector3* normal) {
  const Vector3 c = FromBt(pose.getOrigin());
  const Quaternion q = FromBt(pose.getRotation());
  const Quaternion inv = glm::inverse(q);
  const Vector3 lo = inv * (o - c);
  const Vector3 ld = inv * dir;
  auto sphere = [](const Vector3& center, float r, const Vector3& p, const Vector3& v) {
    const Vector3 m = p - center;
    const float b = glm::dot(m, v);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return -1.0f;
    const float disc = b * b - cc;
    if (disc < 0.0f || b > 0.0f) return -1.0f;
    return -b - std::sqrt(disc);
  };
  float t = -1.0f;
  Vector3 n(0.0f);
  switch (d.kind) {
    case ShapeDesc::Kind::Sphere:
      t = sphere(Vector3(0.0f), d.radius, lo, ld);
      if (t >= 0.0f) n = glm::normalize(lo + ld * t);
      break;
    case ShapeDesc::Kind::Box: {
      float tNear = -1e30f, tFar = 1e30f;
      int axis = 0;
      for (int i = 0; i < 3; ++i) {
        const float h = d.halfExtents[i];
        if (std::abs(ld[i]) < 1e-12f) {
          if (std::abs(lo[i]) > h) return -1.0f;
          continue;
        }
        float t1 = (-h - lo[i]) / ld[i], t2 = (h - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
          tNear = t1;
          axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return -1.0f;
      }
      if (tNear < 0.0f) return -1.0f;
      t = tNear;
      n[axis] = ld[axis] > 0.0f ? -1.0f : 1.0f;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      Vector3 a(0.0f);
      a[std::clamp(d.axis, 0, 2)] = 1.0f;
      const float h = std::max(0.0f, d.height * 0.5f - d.radius);
      const float r = d.radius;
      const float along = std::clamp(glm::dot(lo, a), -h, h);
      if (glm::length(lo - a * along) <= r) return -1.0f;  // starts inside
      const Vector3 po = lo - a * glm::dot(lo, a);
      const Vector3 pd = ld - a * glm::dot(ld, a);
      const float A = glm::dot(pd, pd);
      if (A > 1e-12f) {
        const float B = glm::dot(po, pd);
        const float C = glm::dot(po, po) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0.0f) {
          const float tc = (-B - std::sqrt(disc)) / A;
          const float y = glm::dot(lo + ld * tc, a);
          if (tc >= 0.0f && std::abs(y) <= h) {
            t = tc;
            n = glm::normalize((lo + ld * tc) - a * y);
          }
        }
      }
      for (float end : {-h, h}) {
        const float ts = sphere(a * end, r, lo, ld);
        if (ts >= 0.0f && (t < 0.0f || ts < t)) {
          t = ts;
          n = glm::normalize(lo + ld * ts - a * end);
        }
      }
      break;
    }
    case ShapeDesc::Kind::Mesh:
      return -2.0f;
  }
  if (t < 0.0f || t > maxT) return -1.0f;
  *normal = q * n;
  return t;
}

// The nearest ray hit on one collider's probe (meshes only: other shapes are tested directly).
struct RayHits final : btCollisionWorld::RayResultCallback {
  Collider* current = nullptr;
  Collider* best = nullptr;
  btVector3 bestNormal{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    const btVector3 n =
        inWorld ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      best = current;
      bestNormal = n;
    }
    return m_closestHitFraction;
  }
};

struct SweepHits final : btCollisionWorld::ConvexResultCallback {
  Collider* current = nullptr;
  Collider* best = nullptr;
  bool skipStartOverlap = false;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
    // Colliders the shape already overlaps where it starts are not hits of a sphere cast.
    if (skipStartOverlap && r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = current;
    normal = inWorld ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    return m_closestHitFraction;
  }
};

}  // namespace

// The distance at which the ray meets one collider (-1: it does not), with the normal there.
float PhysicsSystem::RayCollider(Collider& c, const Vector3& origin, const Vector3& dir,
                                 float reach, Vector3* normal) {
  const auto& s = c.state_;
  const btTransform pose = PoseOf(c);
  const float t = RayShape(s.desc, pose, origin, dir, reach, normal);
  if (t != -2.0f) return t;
  const btTransform fromT(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform toT(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  RayHits cb;
  cb.current = &c;
  Probe probe(s.shape.get(), pose, &c.state_.proxy);
  btCollisionWorld::rayTestSingle(fromT, toT, &probe.object, s.shape.get(), pose, cb);
  if (!cb.best) return -1.0f;
  *normal = Normalized(cb.bestNormal, -dir);
  return cb.m_closestHitFraction * reach;
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers,
                            RaycastHit* hit) {
  const float length = glm::length(direction);
  if (length < 1e-8f || !(maxDistance > 0.0f)) return false;
  ResolveAttachments();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxQueryDistance);
  const bool hitTriggers = HitTriggers(triggers);
  Collider* best = nullptr;
  float bestT = reach;
  Vector3 bestNormal(0.0f);
  impl_->Crossing(layerMask, hitTriggers, origin, dir, bestT, [&](Collider* c) {
    if (!hitTriggers && c->isTrigger) return;
    Vector3 n;
    const float t = RayCollider(*c, origin, dir, bestT, &n);
    if (t < 0.0f || (best && (t > bestT || (t == bestT && c->state_.serial > best->state_.serial))))
      return;
    best = c;
    bestT = t;
    bestNormal = n;
  });
  if (!best) return false;
  FillHit(hit, best, origin + dir * bestT, bestNormal, bestT);
  return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  if (length < 1e-8f || !(maxDistance > 0.0f)) return hits;
  ResolveAttachments();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxQueryDistance);
  const bool hitTriggers = HitTriggers(triggers);
  float all = reach;
  impl_->Crossing(layerMask, hitTriggers, origin, dir, all, [&](Collider* c) {
    if (!hitTriggers && c->isTrigger) return;
    Vector3 n;
    const float t = RayCollider(*c, origin, dir, reach, &n);
    if (t < 0.0f) return;
    hits.emplace_back();
    FillHit(&hits.back(), c, origin + dir * t, n, t);
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  OverlapSphere(center, radius, layerMask, triggers, found);
  return found;
}

void PhysicsSystem::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& found) {
  found.clear();
  if (!(radius >= 0.0f)) return;
  ResolveAttachments();
  const bool hitTriggers = HitTriggers(triggers);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  const btDbvtVolume box = btDbvtVolume::FromCR(ToBt(center), radius);
  impl_->Overlapping(layerMask, true, hitTriggers, box, [&](Collider* c) {
    const auto& s = c->state_;
    Vector3 nearest;
    bool touching;
    const btTransform pose = PoseOf(*c);
    if (ClosestOnShape(s.desc, pose, center, &nearest)) {
      touching = glm::dot(nearest - center, nearest - center) <= radius * radius;
    } else {
      AnyPenetration cb;
      Probe other(s.shape.get(), pose, &c->state_.proxy);
      impl_->dynamics.contactPairTest(&probe, &other.object, cb);
      touching = cb.hit;
    }
    if (touching) found.push_back(c);
  });
}

bool PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                               float maxDistance, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers, RaycastHit* hit) {
  const float length = glm::length(direction);
  if (length < 1e-8f || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  ResolveAttachments();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxQueryDistance);
  const bool hitTriggers = HitTriggers(triggers);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  const Vector3 end = origin + dir * reach;
  const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(glm::min(origin, end) - Vector3(radius)),
                                                ToBt(glm::max(origin, end) + Vector3(radius)));
  SweepHits cb;
  cb.skipStartOverlap = true;
  impl_->Overlapping(layerMask, true, hitTriggers, box, [&](Collider* c) {
    cb.current = c;
    Probe probe(c->state_.shape.get(), PoseOf(*c), &c->state_.proxy);
    btCollisionWorld::objectQuerySingle(&sphere, from, to, &probe.object, c->state_.shape.get(),
                                        probe.object.getWorldTransform(), cb, 0.0f);
  });
  if (!cb.best) return false;
  FillHit(hit, cb.best, FromBt(cb.point), Normalized(cb.normal, -dir),
          cb.m_closestHitFraction * reach);
  return true;
}

// ---------------------------------------------------------------- the character capsule

int PhysicsSystem::MoveController(CharacterController& cc, const Vector3& motion) {
  auto& s = cc.state_;
  if (!s.registered || !s.shape) {
    Log::Warning("CharacterController.Move called on inactive controller");
    return kCollidedNone;
  }
  ResolveAttachments();
  SyncCollider(cc, true, true);
  const ShapeDesc& d = s.desc;
  auto* capsule = static_cast<btConvexShape*>(s.shape.get());
  const float contactOffset = std::clamp(cc.skinWidth * 0.25f, 0.001f, 0.02f);
  const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
  const std::uint32_t meets = layers_.CollisionMask(LayerOf(cc));
  const Vector3 up(0.0f, 1.0f, 0.0f);
  const btQuaternion rot = ToBt(cc.transform().rotation());
  const float reachOut = d.height * 0.5f + d.radius;

  // The solids the capsule meets: on layers its layer meets, not moving with it.
  auto blocks = [&](const Collider* c) {
    if (c == &cc || c->isTrigger) return false;
    const void* owner = OwnerOf(c->state_.body, c->state_.controller);
    return owner != &cc;
  };
  // Sweeps the capsule from `from` by `delta`; returns the fraction travelled before touching
  // (1: free), the surface normal facing the capsule and the touching point.
  // `worldOnly`: against what does not move, passing out of what it starts in (a shove).
  auto sweep = [&](const Vector3& from, const Vector3& delta, Vector3* normal, Vector3* point,
                   bool worldOnly = false) {
    if (glm::length(delta) < 1e-7f) return 1.0f;
    const Vector3 to = from + delta;
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(glm::min(from, to) - Vector3(reachOut)),
                                                  ToBt(glm::max(from, to) + Vector3(reachOut)));
    const btTransform fromT(rot, ToBt(from)), toT(rot, ToBt(to));
    SweepHits cb;
    cb.skipStartOverlap = worldOnly;
    impl_->Overlapping(meets, true, false, box, [&](Collider* c) {
      if (!blocks(c)) return;
      if (worldOnly && OwnerOf(c->state_.body, c->state_.controller)) return;
      cb.current = c;
      Probe probe(c->state_.shape.get(), PoseOf(*c), &c->state_.proxy);
      btCollisionWorld::objectQuerySingle(capsule, fromT, toT, &probe.object,
                                          c->state_.shape.get(), probe.object.getWorldTransform(),
                                          cb, 0.0f);
    });
    if (!cb.best) return 1.0f;
    Vector3 n = Normalized(cb.normal, -glm::normalize(delta));
    if (glm::dot(n, delta) > 0.0f) n = -n;
    if (normal) *normal = n;
    if (point) *point = FromBt(cb.point);
    return static_cast<float>(cb.m_closestHitFraction);
  };
  // Moves as far as the sweep allows, keeping the contact offset from the surface.
  auto advance = [&](Vector3& pos, const Vector3& delta, Vector3* normal, Vector3* point) {
    const float length = glm::length(delta);
    const float f = sweep(pos, delta, normal, point);
    if (f >= 1.0f) {
      pos += delta;
      return false;
    }
    const float travel = std::max(0.0f, f * length - contactOffset);
    pos += delta / length * travel;
    return true;
  };
  // Whether the surface under a touching point is one to stand on. The capsule's round bottom
  // meets a step's edge at a slant; what counts is the face the edge belongs to.
  auto walkable = [&](const Vector3& center, const Vector3& normal, const Vector3& point) {
    if (normal.y >= cosSlope) return true;
    if (normal.y <= 0.0f) return false;
    Vector3 inward = center - point;
    inward.y = 0.0f;
    const Vector3 probe =
        point + (glm::length(inward) > 1e-6f ? glm::normalize(inward) * 0.02f : Vector3(0.0f));
    const Vector3 from = probe + up * 0.05f;
    bool standing = false;
    float nearest = 0.1f;
    float reach = 0.1f;
    impl_->Crossing(meets, false, from, -up, reach, [&](Collider* c) {
      if (!blocks(c)) return;
      Vector3 n;
      const float t = RayCollider(*c, from, -up, 0.1f, &n);
      if (t < 0.0f || t > nearest) return;
      nearest = t;
      standing = n.y >= cosSlope;
    });
    return standing;
  };

  const Vector3 start = ColliderWorldCenter(*s.transform, d);
  Vector3 pos = start;

  // Out of anything it was left overlapping (a door closed on it, a body landed on it). What
  // the world itself overlaps it with puts it straight back out; what moves (a crowd pressing
  // on it) shoves it only as far as the world lets it go, so it is never squeezed through a
  // wall or the floor.
  struct Push final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    btVector3 push{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() >= 0.0f) return 0;
      const bool selfFirst = w0->getCollisionObject() == self;
      const btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      push += n * -cp.getDistance();
      return 0;
    }
  };
  for (int round = 0; round < 4; ++round) {
    Push held, shoved;
    Probe self(s.shape.get(), btTransform(rot, ToBt(pos)), &s.proxy);
    held.self = shoved.self = &self.object;
    const btDbvtVolume box = btDbvtVolume::FromCR(ToBt(pos), reachOut);
    impl_->Overlapping(meets, true, false, box, [&](Collider* c) {
      if (!blocks(c)) return;
      Probe other(c->state_.shape.get(), PoseOf(*c), &c->state_.proxy);
      const bool moves = OwnerOf(c->state_.body, c->state_.controller) != nullptr;
      impl_->dynamics.contactPairTest(&self.object, &other.object, moves ? shoved : held);
    });
    if (held.push.length2() < 1e-10f && shoved.push.length2() < 1e-10f) break;
    pos += FromBt(held.push);
    const Vector3 shove = FromBt(shoved.push);
    const float length = glm::length(shove);
    if (length < 1e-5f) continue;
    const float f = sweep(pos, shove, nullptr, nullptr, true);
    pos += shove / length * std::max(0.0f, f * length - (f < 1.0f ? contactOffset : 0.0f));
  }

  const Vector3 horizontal(motion.x, 0.0f, motion.z);
  const float rise = std::max(0.0f, motion.y);
  const float fall = std::max(0.0f, -motion.y);
  const Vector3 recovered = pos;

  // One try at the move, stepping up by `stepUp` first; reports whether it ended on a slope
  // too steep to stand on.
  auto attempt = [&](float stepUp, Vector3& pos, int& flags) {
    flags = kCollidedNone;
    pos = recovered;
    Vector3 normal(0.0f), point(0.0f);
    // 1. Up: the motion's rise, plus the step height when walking.
    const Vector3 beforeUp = pos;
    if (advance(pos, up * (rise + stepUp), &normal, &point) && rise > 0.0f &&
        pos.y - beforeUp.y < rise)
      flags |= kCollidedAbove;
    const float stepped = std::max(0.0f, pos.y - beforeUp.y - rise);

    // 2. Across: slide along what it meets. Walls and slopes too steep to walk are met as
    // upright walls, so sliding along them never lifts the capsule.
    Vector3 remaining = horizontal;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
      const Vector3 from = pos;
      if (!advance(pos, remaining, &normal, &point)) break;
      const float moved = glm::length(pos - from);
      const float total = glm::length(remaining);
      Vector3 wall = normal;
      const bool steep = wall.y < cosSlope;
      if (steep) {
        flags |= kCollidedSides;
        wall.y = 0.0f;
        if (glm::length(wall) < 1e-6f) break;
        wall = glm::normalize(wall);
      }
      Vector3 left = remaining * std::max(0.0f, 1.0f - moved / total);
      left -= wall * glm::dot(left, wall);
      if (steep) left.y = 0.0f;
      remaining = left;
    }

    // 3. Down: back down the step height and on by the motion's fall, landing on what is
    // there; a short probe past that finds the ground it stands on.
    const float probe = contactOffset * 2.0f;
    const Vector3 beforeDown = pos;
    if (!advance(pos, -up * (stepped + fall + probe), &normal, &point)) {
      pos += up * probe;
      return false;
    }
    if (walkable(pos, normal, point)) {
      flags |= kCollidedBelow;
      return false;
    }
    // Too steep to stand on: slide down along it with what is left of the fall.
    flags |= kCollidedSides;
    Vector3 slide = -up * std::max(0.0f, fall - (beforeDown.y - pos.y));
    slide -= normal * glm::dot(slide, normal);
    advance(pos, slide, &normal, &point);
    return true;
  };

  int flags = kCollidedNone;
  const float stepUp =
      glm::length(horizontal) > 1e-6f ? std::clamp(cc.stepOffset, 0.0f, d.height) : 0.0f;
  const bool steepLanding = attempt(stepUp, pos, flags);
  // A step that only led onto a steep slope is not taken: the slope is a wall.
  if (steepLanding && stepUp > 0.0f) attempt(0.0f, pos, flags);

  const Vector3 delta = pos - start;
  Transform& t = cc.transform();
  if (glm::length(delta) >= cc.minMoveDistance || flags != kCollidedNone)
    t.SetPosition(t.position() + delta);
  UpdatePose(cc);
  if (s.object) s.object->setWorldTransform(PoseOf(cc));
  const float dt = world_.time().deltaTime();
  cc.velocity_ = dt > 0.0f ? delta / dt : Vector3(0.0f);
  cc.collisionFlags_ = flags;
  return flags;
}

}  // namespace ghast
