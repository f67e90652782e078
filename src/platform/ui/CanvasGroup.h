#pragma once

#include "platform/core/Component.h"

namespace ghast {

class SceneObject;

// Opacity and input switches for a whole UI subtree. The values of the groups above an element
// combine: alphas multiply, and the element is interactable (or catches the pointer) only when
// every group says so, up to the first group that ignores its parents. Only enabled groups on
// active objects count.
//
// `blocksRaycasts` false lets taps pass through to whatever lies below; `interactable` false
// keeps taps from reaching what lies below (the elements still catch them) but the widgets
// inside ignore them. Alpha 0 alone hides the subtree and still catches taps.
class CanvasGroup final : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined values of the groups on `object` and above it.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);
};

}  // namespace ghast
