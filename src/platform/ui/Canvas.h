#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace ghast {

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,  // the reference resolution is stretched to the screen
};

// A screen-space overlay: the root of a UI hierarchy, drawn over the 3D view. Its rectangle
// covers the whole screen, in canvas units. Canvases draw and take taps in `sortingOrder`
// order (higher on top); a canvas nested in another is part of it unless `overrideSorting`.
class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  // With ScaleWithScreenSize: 0 follows the screen's width, 1 its height, between blends the
  // two (in log space, so halfway between 2x wider and 2x taller is 1x).
  float matchWidthOrHeight = 0.0f;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order this canvas draws with (a nested canvas inherits its parent's).
  int effectiveSortingOrder() const;

  // Pixels per canvas unit and the canvas size in canvas units, for the screen as it is.
  float appliedScaleFactor() const;
  Vector2 size() const;
  Rect rect() const;
  // From the canvas's own space (pivot at the origin) to screen pixels.
  Matrix4 CanvasToScreenMatrix() const;

  // Lays out every element below a root canvas (RectTransform::Relayout): each keeps its
  // anchored position, so an element anchored to a corner stays in that corner after a resize
  // and a stretched one follows its parent's size. Called when the canvas is enabled and by
  // whoever reads the layout each frame (the event system before a hit test, the renderer
  // before drawing).
  void Refresh();

  void OnEnable() override;

 private:
  void Compute(Vector2& size, float& scale) const;
};

}  // namespace ghast
