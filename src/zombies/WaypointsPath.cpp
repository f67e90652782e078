/*
 * Turns the path's transforms into tagged trigger spheres on one layer when the path is created.
 * The waypoints list itself is not built here; it holds what the registered field was given.
 */
#include "zombies/WaypointsPath.h"

#include "platform/physics/SphereCollider.h"
#include "platform/reflection/Registration.h"

namespace ghast {

namespace {
constexpr int kDestinationLayer = 11;
}  // namespace

void WaypointsPath::OnCreate() {
  SceneObject& self = sceneObject();
  self.SetLayer(kDestinationLayer);
  for (Transform* point : self.GetComponentsInChildren<Transform>()) {
    SceneObject& object = point->sceneObject();
    object.SetTag("Destination");
    object.AddComponent<SphereCollider>()->isTrigger = true;
    object.SetLayer(kDestinationLayer);
  }
  // Comes after the loop, because the loop also gives this object a sphere.
  if (Collider* first = self.GetComponent<Collider>()) world().Destroy(first);
}

GHAST_REGISTER_COMPONENT(WaypointsPath) {
  type.Field("waypoints", &WaypointsPath::waypoints);
}

}  // namespace ghast
