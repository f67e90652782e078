#pragma once

#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace ghast {

class Rigidbody;
class PhysicsSystem;

struct SoftJointLimit {
  float limit = 0.0f;  // metres for linear limits, degrees for angular ones
};

// Holds the Rigidbody on its own object to `connectedBody` (or to its place in the world when
// that is null) in the pose they have when the joint comes to life: on the first physics step
// at which both bodies are in the world. It is rebuilt, from the poses of that moment, after
// either body leaves the world and comes back. A joint whose load passes `breakForce` or
// `breakTorque` (newtons, newton-metres) breaks: the component is destroyed.
class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Ref<Rigidbody> connectedBody;
  Vector3 anchor{0.0f};  // in the own object's local space
  bool enableCollision = false;
  // The largest float means never (JSON has no infinity).
  float breakForce = std::numeric_limits<float>::max();
  float breakTorque = std::numeric_limits<float>::max();

  // Whether the joint currently holds its bodies (both are in the world; the Bullet constraint
  // itself waits until one of them is simulated).
  bool isBuilt() const { return state_.linked; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The constraint between `own` and `other` (the world's fixed body when not connected);
  // `frameInOwn` and `frameInOther` put the anchor into each body's space.
  virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                                   const btTransform& frameInOwn,
                                                   const btTransform& frameInOther) = 0;
  // The orientation of the joint's frame in the own object's local space.
  virtual Quaternion FrameRotation() const { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
  // Whether, after each step, the moving body is put back where the joint holds it.
  virtual bool ProjectsPosition() const { return false; }
  virtual bool ProjectsRotation() const { return false; }
  virtual float projectionDistanceLimit() const { return 0.0f; }
  virtual float projectionAngleLimit() const { return 180.0f; }

 private:
  friend class PhysicsSystem;
  struct State {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* own = nullptr;
    Rigidbody* other = nullptr;
    Vector3 frameOwnPosition{0.0f};
    Quaternion frameOwnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 frameOtherPosition{0.0f};
    Quaternion frameOtherRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int index = -1;
    bool registered = false;
    bool linked = false;  // own and other are set, the frames fixed, the bodies list it
    bool warned = false;
  };
  State state_;
};

}  // namespace ghast
