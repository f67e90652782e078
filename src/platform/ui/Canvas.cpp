/*
 * Derives the canvas's scale, size, rectangle and screen matrix from the screen each time they are
 * asked for; Compute is the shared source and nothing is cached. Walks up the parents settle which
 * canvas is the root and whose sorting order counts. Elements below do not follow by themselves:
 * Refresh must run after the screen changes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/RectTransform.h"

namespace ghast {

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* found = this;
  // Goes on past the first canvas found, so the topmost one wins.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->GetComponent<Canvas>()) found = c;
  return found;
}

// Climbs canvas by canvas until one is the root or overrides: under a root of order 5, a nested
// canvas set to 9 yields 5, or 9 with `overrideSorting`.
int Canvas::effectiveSortingOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->GetComponent<Canvas>()) return c->effectiveSortingOrder();
  return sortingOrder;
}

void Canvas::Compute(Vector2& size, float& scale) const {
  const Screen& screen = Screen::Of(world());
  const Vector2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  scale = scaleFactor;
  if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
      referenceResolution.y > 0.0f) {
    // For a 1600x600 screen and an 800x600 reference the logs are 1 and 0, so a match of 0 gives
    // scale 2, 0.5 gives about 1.41 and 1 gives 1.
    const float logWidth = std::log2(pixels.x / referenceResolution.x);
    const float logHeight = std::log2(pixels.y / referenceResolution.y);
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    scale = std::exp2(logWidth + (logHeight - logWidth) * t);
  }
  // Written as a negation so that NaN is caught along with zero and negative scales, before the
  // division below.
  if (!(scale > 0.0f)) scale = 1.0f;
  size = pixels / scale;
}

float Canvas::appliedScaleFactor() const {
  Vector2 size;
  float scale;
  Compute(size, scale);
  return scale;
}

Vector2 Canvas::size() const {
  Vector2 size;
  float scale;
  Compute(size, scale);
  return size;
}

Rect Canvas::rect() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
  const Vector2 s = size();
  // Places the pivot at the origin: 800x600 with a centred pivot starts at (-400, -300).
  return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Matrix4 Canvas::CanvasToScreenMatrix() const {
  const float scale = appliedScaleFactor();
  const Rect r = rect();
  // The right-hand factor applies first: the rectangle's corner moves to the origin, then units
  // become pixels.
  return glm::scale(Matrix4(1.0f), Vector3(scale, scale, 1.0f)) *
         glm::translate(Matrix4(1.0f), Vector3(-r.x, -r.y, 0.0f));
}

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  // Every element keeps its anchored position against the rectangles as they are now (the new
  // screen, parents resized in code), so Transforms agree with what is drawn and hit.
  for (RectTransform* rt : sceneObject().GetComponentsInChildren<RectTransform>(true))
    if (&rt->sceneObject() != &sceneObject()) rt->Relayout();
}

void Canvas::OnEnable() {
  Refresh();
}

GHAST_REGISTER_ENUM(CanvasScaleMode,
                    {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                     {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});

GHAST_REGISTER_COMPONENT(Canvas) {
  type.Field("sortingOrder", &Canvas::sortingOrder);
  type.Field("overrideSorting", &Canvas::overrideSorting);
  type.Field("uiScaleMode", &Canvas::uiScaleMode);
  type.Field("scaleFactor", &Canvas::scaleFactor);
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace ghast
