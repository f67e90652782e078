/*
 * Looks up a graphic's rectangle and canvas afresh on each call, and derives its drawn colour and
 * hit area.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace ghast {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return sceneObject().GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor() const {
  Color c = color * canvasTint_;
  // A colour alpha of 0.8, a tint alpha of 0.5 and groups totalling 0.5 give 0.2.
  c.a *= CanvasGroup::AlphaAt(sceneObject());
  return c;
}

bool Graphic::HitTest(const Vector2& screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace ghast
