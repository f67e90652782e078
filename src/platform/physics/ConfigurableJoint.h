#pragma once

#include "platform/physics/Joint.h"

namespace ghast {

enum class ConfigurableJointMotion { Locked, Limited, Free };
enum class JointProjectionMode { None, PositionAndRotation };

// Each of the six motions (along and about the joint's local X, Y, Z) locked, limited or free.
// With projection, after each step the moving body is put back where the joint holds it once it
// strays further than `projectionDistance` metres or `projectionAngle` degrees (only for the
// motions that are all locked: position when x, y and z are, rotation when the three angular
// ones are), so a locked joint with limits 0 carries its body exactly.
class ConfigurableJoint : public Joint {
 public:
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;
  SoftJointLimit lowAngularXLimit;
  SoftJointLimit highAngularXLimit;
  SoftJointLimit angularYLimit;
  SoftJointLimit angularZLimit;
  JointProjectionMode projectionMode = JointProjectionMode::None;
  float projectionDistance = 0.1f;
  float projectionAngle = 180.0f;

 protected:
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                           const btTransform& frameInOwn,
                                           const btTransform& frameInOther) override;
  bool ProjectsPosition() const override;
  bool ProjectsRotation() const override;
  float projectionDistanceLimit() const override { return projectionDistance; }
  float projectionAngleLimit() const override { return projectionAngle; }
};

}  // namespace ghast
