/*
 * Turns a scene's root transforms into their scene objects, in the same sibling order.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace ghast {

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(&t->sceneObject());
  return out;
}

}  // namespace ghast
