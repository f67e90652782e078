/*
 * Holds a casing still at first, releases it to physics after a short wait and detaches it from
 * its parent on contact.
 */
#include "weapons/ShellCollision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

void ShellCollision::Start() {
  StartRoutine(Drop());
}

Routine ShellCollision::Drop() {
  // Clear of the ejection port first.
  co_await Wait(0.2);
  // Ending the kinematic state is what lets gravity and forces move the casing.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->isKinematic = false;
}

void ShellCollision::ApplyForce(const Vector3& /*point*/, const Vector3& /*f*/) {
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(transform().right());
}

void ShellCollision::OnCollisionEnter(const Collision& collision) {
  const SceneObject* other = collision.sceneObject();
  // Casings that bump into each other stay attached.
  if (other && other->GetComponent<ShellCollision>()) return;
  // No parent puts it at the top of the scene, so it stops following the weapon.
  transform().SetParent(nullptr, true);
}

GHAST_REGISTER_COMPONENT(ShellCollision) {}

}  // namespace ghast
