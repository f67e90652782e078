#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/Canvas.h"

namespace ghast {

RectTransform::RectTransform() {
  hasEnabledSwitch_ = false;
}

Rect RectTransform::RectOf(const Vector2& size, const Vector2& pivot) {
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  // A root canvas covers the screen whatever its own fields say.
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return canvas->rect();
  const Vector2 size = parentRect().size() * (anchorMax - anchorMin) + sizeDelta;
  return RectOf(size, pivot);
}

Rect RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  if (!parent) return Rect{};
  const RectTransform* rt = parent->GetComponent<RectTransform>();
  if (!rt) {
    // A canvas object made without a rectangle of its own still lays out its children.
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return canvas->rect();
    return Rect{};
  }
  return rt->rect();
}

Vector2 RectTransform::anchorReferencePoint() const {
  const Rect parent = parentRect();
  const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return parent.min() + parent.size() * anchor;
}

bool RectTransform::hasParentRect() const {
  const Transform* parent = transform().parent();
  return parent && (parent->GetComponent<RectTransform>() || parent->GetComponent<Canvas>());
}

Vector2 RectTransform::PendingMove() const {
  if (!placedFrom_ || placedIn_ != transform().parent()) return Vector2(0.0f);
  return anchorReferencePoint() - *placedFrom_;
}

Vector2 RectTransform::laidOutLocalPosition() const {
  return Vector2(transform().localPosition()) + PendingMove();
}

Vector2 RectTransform::anchoredPosition() const {
  if (waitingPosition_) return *waitingPosition_;
  if (placedFrom_ && placedIn_ == transform().parent())
    return Vector2(transform().localPosition()) - *placedFrom_;
  return Vector2(transform().localPosition()) - anchorReferencePoint();
}

void RectTransform::SetAuthoredAnchoredPosition(const Vector2& position) {
  if (created_)
    SetAnchoredPosition(position);
  else
    waitingPosition_ = position;
}

void RectTransform::OnCreate() {
  created_ = true;
  if (waitingPosition_)
    SetAnchoredPosition(*waitingPosition_);
  else if (!placedFrom_ && hasParentRect())
    SetAnchoredPosition(Vector2(0.0f));
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  waitingPosition_.reset();
  Vector3 local = transform().localPosition();
  const Vector2 reference = anchorReferencePoint();
  const Vector2 p = reference + position;
  local.x = p.x;
  local.y = p.y;
  transform().SetLocalPosition(local);
  if (hasParentRect()) {
    placedFrom_ = reference;
    placedIn_ = transform().parent();
  } else {
    placedFrom_.reset();
    placedIn_ = nullptr;
  }
}

void RectTransform::Relayout() {
  if (waitingPosition_) return;
  const Transform* parent = transform().parent();
  if (placedIn_ != parent || !placedFrom_) {
    // Moved to another parent (or into one with a rectangle): the element stays where its
    // Transform put it, and from now on keeps that anchored position.
    if (!created_) return;
    if (hasParentRect()) {
      placedFrom_ = anchorReferencePoint();
      placedIn_ = parent;
    } else {
      placedFrom_.reset();
      placedIn_ = nullptr;
    }
    return;
  }
  const Vector2 move = PendingMove();
  if (move == Vector2(0.0f)) return;
  Vector3 local = transform().localPosition();
  local.x += move.x;
  local.y += move.y;
  transform().SetLocalPosition(local);
  *placedFrom_ += move;
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  if (waitingPosition_) {
    anchorMin = min;
    anchorMax = max;
    return;
  }
  const Vector2 kept = anchoredPosition();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(kept);
}

Rect RectTransform::RectInParentSpace() const {
  const Transform& t = transform();
  const Vector3 position(laidOutLocalPosition(), t.localPosition().z);
  const Matrix4 local = glm::translate(Matrix4(1.0f), position) *
                        glm::mat4_cast(t.localRotation()) *
                        glm::scale(Matrix4(1.0f), t.localScale());
  const Rect r = rect();
  const Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector2& c : corners) {
    const Vector2 p(local * Vector4(c, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::FromMinMax(lo, hi);
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->GetComponent<Canvas>()) found = c;
  return found;
}

namespace {

// From the space of `t` to screen pixels, multiplying the local matrices down from the canvas.
// Each element on the way sits where its anchored position puts it now, even before its
// Transform caught up.
Matrix4 ToScreen(const Transform& t, const Transform& canvasTop, const Canvas& canvas) {
  if (&t == &canvasTop || !t.parent()) return canvas.CanvasToScreenMatrix();
  Vector3 position = t.localPosition();
  if (const RectTransform* rt = t.GetComponent<RectTransform>()) {
    const Vector2 laidOut = rt->laidOutLocalPosition();
    position.x = laidOut.x;
    position.y = laidOut.y;
  }
  return ToScreen(*t.parent(), canvasTop, canvas) * glm::translate(Matrix4(1.0f), position) *
         glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1.0f), t.localScale());
}

}  // namespace

Matrix4 RectTransform::LocalToScreenMatrix() const {
  const Canvas* canvas = rootCanvas();
  if (!canvas) return transform().localToWorldMatrix();
  // The canvas object's own place in the 3D world does not matter for an overlay: everything
  // below it is measured from it and then mapped onto the screen.
  return ToScreen(transform(), canvas->transform(), *canvas);
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  const Matrix4 m = LocalToScreenMatrix();
  const Rect r = rect();
  const Vector2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  std::array<Vector2, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vector2(m * Vector4(local[i], 0.0f, 1.0f));
  return out;
}

Rect RectTransform::ScreenRect() const {
  const auto corners = GetScreenCorners();
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::FromMinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
  const Matrix4 m = LocalToScreenMatrix();
  // Only the plane of the element matters: solve the 2D part of the mapping.
  const glm::mat2 a{Vector2(m[0]), Vector2(m[1])};
  const float det = glm::determinant(a);
  if (std::abs(det) < 1e-12f) return false;
  localPoint = glm::inverse(a) * (screenPoint - Vector2(m[3]));
  return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

// The anchored position goes through SetAuthoredAnchoredPosition, which places it once every
// field of the file is read (see the header).
GHAST_REGISTER_COMPONENT(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
  type.Property("anchoredPosition", &RectTransform::anchoredPosition,
                &RectTransform::SetAuthoredAnchoredPosition);
}

}  // namespace ghast
