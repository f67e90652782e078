/*
 * Answers what the groups on an object and its ancestors add up to, walking the hierarchy anew for
 * each query. One visitor does the walk: alphas multiply, while either flag holds only if no
 * visited group denies it. With no enabled group the answers are 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {
namespace {

// Visits the enabled groups from `object` upwards until one ignores its parents; `visit`
// returns false to stop early.
template <class F>
void VisitGroups(const SceneObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->sceneObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->IsAlive() || !group->IsActiveAndEnabled()) continue;
      if (!visit(*group)) return;
      // Only noted here, so that the other groups on this same object still count before the walk
      // ends.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
  float alpha = 1.0f;
  VisitGroups(object, [&](const CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25.
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool result = true;
  VisitGroups(object, [&](const CanvasGroup& g) {
    // Returning the flag ends the walk at the first group that says no, so a later one cannot
    // overwrite it.
    result = g.interactable;
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool result = true;
  VisitGroups(object, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts;
    return result;
  });
  return result;
}

GHAST_REGISTER_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace ghast
