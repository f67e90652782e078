#pragma once

#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace ghast {

class Canvas;

// The rectangle of a UI element, next to the object's Transform (which stays the one
// transform: menus tween UI elements by their local position and scale). The element's pivot
// sits at the Transform's local position, measured from the pivot of the parent's rectangle;
// `anchoredPosition` reads and writes that same position measured from the anchor reference
// point instead. Sizes follow the anchors and `sizeDelta`; the drawn size follows localScale
// down the hierarchy, because screen rectangles go through the world matrices.
//
// The anchored position is what an element keeps: when the parent's rectangle changes (its
// size, its anchors, the screen under a canvas) or this element's anchors or pivot change, the
// anchor reference point moves and the element moves with it. Screen queries see the move at
// once; the Transform's local position catches up in `Relayout` (every canvas lays out its
// elements when it refreshes, before each hit test and each drawing). Moves of the local
// position itself (tweens, scrolling) are kept as they are: they change the anchored position.
// An element whose parent has no rectangle (a bar over a zombie's head) is placed by its
// Transform alone.
//
// Units: canvas units inside a canvas (pixels divided by the canvas scale factor), screen pixels
// for `Screen*` results, with (0, 0) at the lower-left corner of the screen and y up.
class RectTransform final : public Component {
 public:
  RectTransform();

  // Fractions of the parent's rectangle: (0, 0) lower left, (1, 1) upper right.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle that sits at the local position, as fractions of its size.
  Vector2 pivot{0.5f, 0.5f};
  // The size beyond the span of the anchors (the whole size when the anchors coincide).
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  // Moves the anchors and keeps the anchored position (widgets resize their fill this way).
  void SetAnchors(const Vector2& min, const Vector2& max);
  // The content reader's setter of `anchoredPosition`. Fields are read in file order, so when
  // it is met the parent's size (or this element's own anchors and size) may not be read yet:
  // the position waits and is placed when the element is created (OnCreate, the first time its
  // object is active), after every field of the file is in. Until then anchoredPosition()
  // answers it and SetAnchors keeps it waiting. Once created it places at once. An element that
  // is given no position sits at the anchored position (0, 0) when created, as a stretched fill
  // inside a frame expects, unless its parent has no rectangle.
  void SetAuthoredAnchoredPosition(const Vector2& position);

  // Moves the Transform's local position by however far the anchor reference point moved since
  // the element was placed, so the anchored position stays. Cheap when nothing moved.
  void Relayout();

  // This element's rectangle in its own space (the pivot at the origin, before scale).
  Rect rect() const;
  // The parent's rectangle in the parent's space; empty when the parent has no rectangle.
  Rect parentRect() const;
  // The parent is a UI element or a canvas, so this element is laid out inside it.
  bool hasParentRect() const;
  // The local position (x, y) where the element belongs now: the Transform's, moved along with
  // the anchor reference point when it moved since the last Relayout.
  Vector2 laidOutLocalPosition() const;
  // The point of the parent's rectangle that `anchoredPosition` is measured from.
  Vector2 anchorReferencePoint() const;
  // The box around this rectangle in the parent's space, after local position, rotation, scale.
  Rect RectInParentSpace() const;

  // From this element's space to screen pixels, through every parent up to the root canvas.
  // Outside a canvas the world matrix is used as it is.
  Matrix4 LocalToScreenMatrix() const;
  // Lower left, upper left, upper right, lower right.
  std::array<Vector2, 4> GetScreenCorners() const;
  Rect ScreenRect() const;
  // The screen point in this element's space; false when the element is flattened to nothing
  // (a zero scale) and no local point exists.
  bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  // The outermost canvas above (or on) this object, or null.
  Canvas* rootCanvas() const;

  void OnCreate() override;

 private:
  static Rect RectOf(const Vector2& size, const Vector2& pivot);
  // How far the anchor reference point moved since the element was placed (zero when it is not
  // laid out by a parent, or was placed in another parent).
  Vector2 PendingMove() const;

  bool created_ = false;
  // The authored position, until the element is created.
  std::optional<Vector2> waitingPosition_;
  // The anchor reference point the local position was last measured from, and in which parent.
  std::optional<Vector2> placedFrom_;
  const Transform* placedIn_ = nullptr;
};

}  // namespace ghast
