#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ghast {

// Finding and calling the UI handlers of an object. A handler counts while its component is
// active and enabled; the component list is read up front and each entry resolved again just
// before its call, so a handler may add, destroy or deactivate things as it runs.
class ExecuteEvents {
 public:
  // Whether `object` carries an active, enabled handler of kind H.
  template <class H>
  static bool CanHandle(const SceneObject& object) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return false;
    for (const auto& c : object.components())
      if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

  // `start` or its nearest ancestor that can handle H, or null.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* start) {
    if (start && !start->IsAlive()) return nullptr;
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->sceneObject())) return &t->sceneObject();
    return nullptr;
  }

  // Calls `call(handler)` on every handler of kind H on `target`; false when there was none.
  template <class H, class F>
  static bool Execute(SceneObject* target, F&& call) {
    if (!target || !target->IsAlive()) return false;
    std::vector<ObjectId> ids;
    for (const auto& c : target->components())
      if (dynamic_cast<H*>(c.get())) ids.push_back(c->id());
    bool any = false;
    for (ObjectId id : ids) {
      auto* c = static_cast<Component*>(Object::Resolve(id));
      if (!c || !c->IsActiveAndEnabled()) continue;
      if (H* h = dynamic_cast<H*>(c)) {
        any = true;
        call(*h);
      }
    }
    return any;
  }

  // Calls the handlers of the nearest object from `start` upwards that has any; returns it.
  template <class H, class F>
  static SceneObject* ExecuteHierarchy(SceneObject* start, F&& call) {
    SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, call);
    return target;
  }
};

}  // namespace ghast
