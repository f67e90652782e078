/*
 * Scrolls a content rectangle behind a view by changing the local position of the content's
 * Transform. Dragging and the normalised setters each work out a delta in the view's space, hand
 * it to MoveContent and then raise onValueChanged with the resulting position. No scroll position
 * is stored: it is derived from the content and view boxes on each read. The drag calls share
 * dragging_ and lastPointer_, so OnDrag does nothing until OnBeginDrag has succeeded.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"

namespace ghast {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// Takes the content's four corners through world space into the view's space and boxes them, so
// scaled or rotated content counts by the area it spans there. Returns false, with the boxes not
// filled in, when the content or the view is missing.
bool ScrollRect::Bounds(Rect& contentBox, Rect& viewBox) const {
  const RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return false;
  viewBox = v->rect();
  const Matrix4 toView = v->transform().worldToLocalMatrix() * c->transform().localToWorldMatrix();
  const Rect r = c->rect();
  const Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector2& corner : corners) {
    const Vector2 p(toView * Vector4(corner, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  contentBox = Rect::FromMinMax(lo, hi);
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect contentBox, viewBox;
  if (!Bounds(contentBox, viewBox)) return Vector2(0.0f);
  Vector2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBox.size()[a] - viewBox.size()[a];
    // Content that fits the view leaves nothing to divide by, so the answer is just 1 or 0, by
    // whether its lower edge lies below the view's. Otherwise a view from 0 to 100 over content
    // from -150 to 250 has 300 hidden and gives 150 / 300 = 0.5.
    if (hidden <= 1e-4f)
      out[a] = viewBox.min()[a] > contentBox.min()[a] ? 1.0f : 0.0f;
    else
      out[a] = (viewBox.min()[a] - contentBox.min()[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  Rect contentBox, viewBox;
  if (!Bounds(contentBox, viewBox)) return;
  Vector2 delta(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBox.size()[a] - viewBox.size()[a];
    if (hidden <= 0.0f) continue;
    // The inverse of normalizedPosition: with the view's lower edge at 0, 300 hidden and a
    // position of 0.5, the content's lower edge belongs at -150.
    const float wantedMin = viewBox.min()[a] - position[a] * hidden;
    delta[a] = wantedMin - contentBox.min()[a];
  }
  if (delta == Vector2(0.0f)) return;
  MoveContent(delta);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::MoveContent(const Vector2& delta) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return;
  // The delta is in the view's space; the content moves in its parent's.
  Vector3 d(delta, 0.0f);
  // The fourth component is 0, so the matrices turn and scale the delta but add no translation.
  if (const Transform* parent = c->transform().parent())
    d = Vector3(parent->worldToLocalMatrix() * v->transform().localToWorldMatrix() *
                Vector4(delta, 0.0f, 0.0f));
  c->transform().SetLocalPosition(c->transform().localPosition() + Vector3(d.x, d.y, 0.0f));
}

Vector2 ScrollRect::ClampedDelta(const Vector2& delta) const {
  Vector2 d = delta;
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  if (movementType == ScrollMovementType::Unrestricted) return d;
  Rect contentBox, viewBox;
  if (!Bounds(contentBox, viewBox)) return Vector2(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBox.size()[a] - viewBox.size()[a];
    if (hidden <= 0.0f) {
      d[a] = 0.0f;  // content that fits the view stays where it is
      continue;
    }
    // The content's lower edge stays between the view's lower edge and `hidden` below it.
    const float lo = viewBox.min()[a] - hidden - contentBox.min()[a];
    const float hi = viewBox.min()[a] - contentBox.min()[a];
    // With the view's lower edge at 0, the content's at -150 and 300 hidden, the range is -150 to
    // 150, and a delta of 200 becomes 150. hidden is positive here, which keeps lo below hi as
    // std::clamp requires.
    d[a] = std::clamp(d[a], lo, hi);
  }
  return d;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // From the press on, so the content follows the finger also over the drag threshold.
  const RectTransform* v = viewRect();
  if (!v || !v->ScreenPointToLocalPoint(eventData.pressPosition, lastPointer_)) return;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerButton::Left) return;
  const RectTransform* v = viewRect();
  Vector2 local;
  if (!v || !v->ScreenPointToLocalPoint(eventData.position, local)) return;
  const Vector2 d = ClampedDelta(local - lastPointer_);
  // Stored before the early return and without the clamping, so movement past an end is not saved
  // up: the content follows as soon as the pointer turns back.
  lastPointer_ = local;
  if (d == Vector2(0.0f)) return;
  MoveContent(d);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
  dragging_ = false;
}

GHAST_REGISTER_ENUM(ScrollMovementType, {{"Unrestricted", ScrollMovementType::Unrestricted},
                                         {"Clamped", ScrollMovementType::Clamped}});

GHAST_REGISTER_COMPONENT(ScrollRect) {
  type.Field("content", &ScrollRect::content);
  type.Field("viewport", &ScrollRect::viewport);
  type.Field("horizontal", &ScrollRect::horizontal);
  type.Field("vertical", &ScrollRect::vertical);
  type.Field("movementType", &ScrollRect::movementType);
  type.Field("onValueChanged", &ScrollRect::onValueChanged);
  type.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
  type.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}  // namespace ghast
