/*
 * Turns two axes and four degree limits into a Bullet cone-twist constraint; FrameRotation decides
 * which frame axis is which and Build passes the limits to match, so the two must change together.
 */
#include "platform/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include "platform/reflection/Registration.h"

namespace ghast {

Quaternion CharacterJoint::FrameRotation() const {
  // Bullet twists about the frame's X axis and swings about its Y and Z axes.
  Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
  Vector3 y = swingAxis - x * glm::dot(swingAxis, x);
  // A zero swingAxis, or one parallel to x, leaves nothing to normalise, so a substitute is picked
  // that cannot be parallel to x: for x = (0, 1, 0) it is Z.
  if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
  y = glm::normalize(y - x * glm::dot(y, x));
  const Vector3 z = glm::cross(x, y);
  return glm::quat_cast(glm::mat3(x, y, z));
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& own, btRigidBody& other,
                                                         const btTransform& frameInOwn,
                                                         const btTransform& frameInOther) {
  auto c = std::make_unique<btConeTwistConstraint>(own, other, frameInOwn, frameInOther);
  // The defaults, -20 and 70, give 70 degrees, about 1.22 radians.
  const float twist =
      glm::radians(std::max(std::abs(lowTwistLimit.limit), std::abs(highTwistLimit.limit)));
  // Bullet takes the swing about Z first and the one about Y second, hence swing2Limit before
  // swing1Limit.
  c->setLimit(glm::radians(std::abs(swing2Limit.limit)), glm::radians(std::abs(swing1Limit.limit)),
              twist);
  return c;
}

GHAST_REGISTER_COMPONENT(CharacterJoint) {
  type.Base<Joint>();
  type.Field("axis", &CharacterJoint::axis);
  type.Field("swingAxis", &CharacterJoint::swingAxis);
  type.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
  type.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
  type.Field("swing1Limit", &CharacterJoint::swing1Limit);
  type.Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace ghast
