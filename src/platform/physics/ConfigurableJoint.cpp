/*
 * Translates per-axis motion settings into limits on a Bullet six-degree-of-freedom constraint.
 * Build converts the limits to metres and radians and passes each axis through SetMotion, which
 * encodes locked, limited or free as a pair of bounds. The two projection queries do not touch the
 * constraint: they only report whether the settings allow the body to be put back after a step.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

// Bullet's 6-dof joint: equal limits lock an axis, a lower limit above the upper frees it.
void SetMotion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion,
               float low, float high) {
  switch (motion) {
    case ConfigurableJointMotion::Locked:
      c.setLimit(axis, 0.0f, 0.0f);
      break;
    case ConfigurableJointMotion::Limited:
      // The bounds must arrive in ascending order, or Bullet reads the axis as free. Limited with
      // both bounds at 0, the default limit, acts as Locked.
      c.setLimit(axis, low, high);
      break;
    case ConfigurableJointMotion::Free:
      c.setLimit(axis, 1.0f, -1.0f);
      break;
  }
}

}  // namespace

std::unique_ptr<btTypedConstraint> ConfigurableJoint::Build(btRigidBody& own, btRigidBody& other,
                                                            const btTransform& frameInOwn,
                                                            const btTransform& frameInOther) {
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(own, other, frameInOwn, frameInOther);
  // Taking the absolute value keeps the range in order: a limit of -0.5 still gives -0.5 to 0.5,
  // where the raw value would give 0.5 to -0.5 and free the axis.
  const float l = std::abs(linearLimit.limit);
  // Bullet numbers the axes 0 to 2 for movement along X, Y and Z, and 3 to 5 for rotation about
  // them.
  SetMotion(*c, 0, xMotion, -l, l);
  SetMotion(*c, 1, yMotion, -l, l);
  SetMotion(*c, 2, zMotion, -l, l);
  // X alone has separate low and high angles, so their signs are kept: -20 and 70 become about
  // -0.35 and 1.22 radians.
  SetMotion(*c, 3, angularXMotion, glm::radians(lowAngularXLimit.limit),
            glm::radians(highAngularXLimit.limit));
  const float y = glm::radians(std::abs(angularYLimit.limit));
  const float z = glm::radians(std::abs(angularZLimit.limit));
  SetMotion(*c, 4, angularYMotion, -y, y);
  SetMotion(*c, 5, angularZMotion, -z, z);
  return c;
}

bool ConfigurableJoint::ProjectsPosition() const {
  // One limited or free axis turns this off, since restoring the whole position would also undo
  // the motion allowed along that axis.
  return projectionMode == JointProjectionMode::PositionAndRotation &&
         xMotion == ConfigurableJointMotion::Locked && yMotion == ConfigurableJointMotion::Locked &&
         zMotion == ConfigurableJointMotion::Locked;
}

bool ConfigurableJoint::ProjectsRotation() const {
  return projectionMode == JointProjectionMode::PositionAndRotation &&
         angularXMotion == ConfigurableJointMotion::Locked &&
         angularYMotion == ConfigurableJointMotion::Locked &&
         angularZMotion == ConfigurableJointMotion::Locked;
}

// The numbers must match the order in which the enumerators are declared.
GHAST_REGISTER_ENUM(ConfigurableJointMotion, {{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
GHAST_REGISTER_ENUM(JointProjectionMode, {{"None", 0}, {"PositionAndRotation", 1}});

GHAST_REGISTER_COMPONENT(ConfigurableJoint) {
  type.Base<Joint>();
  type.Field("xMotion", &ConfigurableJoint::xMotion);
  type.Field("yMotion", &ConfigurableJoint::yMotion);
  type.Field("zMotion", &ConfigurableJoint::zMotion);
  type.Field("angularXMotion", &ConfigurableJoint::angularXMotion);
  type.Field("angularYMotion", &ConfigurableJoint::angularYMotion);
  type.Field("angularZMotion", &ConfigurableJoint::angularZMotion);
  type.Field("linearLimit", &ConfigurableJoint::linearLimit);
  type.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
  type.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
  type.Field("angularYLimit", &ConfigurableJoint::angularYLimit);
  type.Field("angularZLimit", &ConfigurableJoint::angularZLimit);
  type.Field("projectionMode", &ConfigurableJoint::projectionMode);
  type.Field("projectionDistance", &ConfigurableJoint::projectionDistance);
  type.Field("projectionAngle", &ConfigurableJoint::projectionAngle);
}

}  // namespace ghast
