/*
 * Links a joint's lifetime to the physics system: enabling registers it, disabling or destroying
 * unregisters it, and no constraint is built here.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"

namespace ghast {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
  PhysicsSystem::Of(world()).Register(*this);
}

void Joint::OnDisable() {
  // The system is looked up and tested for null, so a joint can still be disabled in a world that
  // has none.
  if (auto* system = world().GetSystem<PhysicsSystem>()) system->Unregister(*this);
}

void Joint::OnDestroy() {
  OnDisable();
}

GHAST_REGISTER_RECORD(SoftJointLimit) {
  type.Field("limit", &SoftJointLimit::limit);
}

GHAST_REGISTER_COMPONENT(Joint) {
  type.Field("connectedBody", &Joint::connectedBody);
  type.Field("anchor", &Joint::anchor);
  type.Field("enableCollision", &Joint::enableCollision);
  type.Field("breakForce", &Joint::breakForce);
  type.Field("breakTorque", &Joint::breakTorque);
}

}  // namespace ghast
