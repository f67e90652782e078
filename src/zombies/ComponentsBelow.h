#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ghast {

// The components of type T on `root` and below it, depth first, on every object that is switched
// on (activeSelf) all the way down from `root`. Unlike GetComponentsInChildren this also answers
// while `root` is being created: the engine creates an object's components before it activates
// its children, and a zombie gathers its ragdoll at creation.
template <class T>
std::vector<T*> ComponentsBelow(const SceneObject& root) {
  std::vector<T*> out;
  std::vector<const SceneObject*> stack{&root};
  while (!stack.empty()) {
    const SceneObject* object = stack.back();
    stack.pop_back();
    if (!object->IsAlive() || (object != &root && !object->activeSelf())) continue;
    object->GetComponents(out);
    const auto& kids = object->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->sceneObject());
  }
  return out;
}

}  // namespace ghast
