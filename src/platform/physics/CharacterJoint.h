#pragma once

#include "platform/physics/Joint.h"

namespace ghast {

// The limb joint of a ragdoll: a ball joint that lets the limb twist about `axis` between the
// twist limits and swing away from it within a cone (`swing1Limit` about `swingAxis`,
// `swing2Limit` about the third axis). Bullet's twist limit is symmetric: the wider of the two
// twist limits applies both ways.
class CharacterJoint : public Joint {
 public:
  Vector3 axis{1.0f, 0.0f, 0.0f};
  Vector3 swingAxis{0.0f, 1.0f, 0.0f};
  SoftJointLimit lowTwistLimit{-20.0f};
  SoftJointLimit highTwistLimit{70.0f};
  SoftJointLimit swing1Limit{40.0f};
  SoftJointLimit swing2Limit{40.0f};

 protected:
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                           const btTransform& frameInOwn,
                                           const btTransform& frameInOther) override;
  Quaternion FrameRotation() const override;
};

}  // namespace ghast
