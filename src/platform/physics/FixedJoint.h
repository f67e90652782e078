/*
 * Declares a joint without limits, which overrides only the building of its constraint and keeps
 * Joint's default frame rotation and projection.
 */
#pragma once

#include "platform/physics/Joint.h"

namespace ghast {

// Holds two bodies rigidly together.
class FixedJoint : public Joint {
 public:
 protected:
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& own, btRigidBody& other,
                                           const btTransform& frameInOwn,
                                           const btTransform& frameInOther) override;
};

}  // namespace ghast
