#pragma once

#include "platform/core/BoundEventOf.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace ghast {

enum class ScrollMovementType { Unrestricted, Clamped };

// A scrolling view: dragging inside it moves `content` within `viewport` along the enabled
// axes. Turned off (`SetEnabled(false)`) it takes no drags, which is how a panel keeps its list
// still while it opens. Positions are normalised: 0 shows the left or bottom end of the
// content, 1 the right or top end.
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  // Null: the scroll view's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  // Clamped keeps the content covering the viewport.
  ScrollMovementType movementType = ScrollMovementType::Clamped;
  // Carries the normalised position; authored calls take their own argument only.
  BoundEventOf<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  RectTransform* viewRect() const;
  // The content's box and the view's box, both in the view's space.
  bool Bounds(Rect& contentBox, Rect& viewBox) const;
  // Moves the content by `delta` units of the view's space.
  void MoveContent(const Vector2& delta);
  Vector2 ClampedDelta(const Vector2& delta) const;

  bool dragging_ = false;
  // The pointer at the previous drag event, in the view's space.
  Vector2 lastPointer_{0.0f};
};

}  // namespace ghast
