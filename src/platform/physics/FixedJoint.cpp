/*
 * Makes a Bullet fixed constraint from the bodies and frames it is given, and registers the type
 * with no fields beyond those of Joint.
 */
#include "platform/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>
#include "platform/reflection/Registration.h"

namespace ghast {

std::unique_ptr<btTypedConstraint> FixedJoint::Build(btRigidBody& own, btRigidBody& other,
                                                     const btTransform& frameInOwn,
                                                     const btTransform& frameInOther) {
  return std::make_unique<btFixedConstraint>(own, other, frameInOwn, frameInOther);
}

GHAST_REGISTER_COMPONENT(FixedJoint) {
  type.Base<Joint>();
}

}  // namespace ghast
