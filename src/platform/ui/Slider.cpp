/*
 * Turns presses, drags and code calls into a clamped value and shows it through the anchors of a
 * fill and a handle. Pointer input runs from FollowPointer through SetNormalizedValue and SetValue
 * to Set, where changes to the value end up: it stores, redraws and then notifies. UpdateVisuals
 * goes the other way, from the value to a fraction to anchors. Until OnCreate has run, Set stores
 * the value without touching the rectangles.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/Image.h"

namespace ghast {

// The bounds are sorted first because std::clamp is undefined when the low one exceeds the high
// one; a range of 10 to 0 therefore still works. Rounding comes last and takes halves away from
// zero: 2.5 in 0..10 becomes 3.
float Slider::Clamp(float value) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamped again on reading, so a range narrowed after the value was set is respected at once;
// value_ itself keeps the older number.
float Slider::value() const {
  return Clamp(value_);
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide zero by zero below.
  if (minValue == maxValue) return 0.0f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// A range with minValue above maxValue runs backwards: 0.25 between 10 and 0 gives 7.5.
void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
  const float next = Clamp(value);
  // Compared before value_ is overwritten, and against the clamped value: at 10 in 0..10, setting
  // 15 gives 10 again and raises nothing.
  const bool changed = next != this->value();
  value_ = next;
  // Redrawn even when the value is unchanged, and before the event, so listeners find the fill and
  // handle already in place.
  if (created_) UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(next);
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 min(0.0f), max(1.0f);
    Image* image = fill->GetComponent<Image>();
    // A filled image shows the fraction itself and keeps its anchors at the full 0..1. Other fills
    // are stretched by anchors: at 0.25, LeftToRight spans 0 to 0.25 and RightToLeft 0.75 to 1.
    if (image && image->type == ImageType::Filled)
      image->SetFillAmount(n);
    else if (reversed())
      min[a] = 1.0f - n;
    else
      max[a] = n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 min = handle->anchorMin, max = handle->anchorMax;
    // Both anchors meet at one point along the slider's axis; those on the other axis stay as
    // authored.
    min[a] = max[a] = reversed() ? 1.0f - n : n;
    handle->SetAnchors(min, max);
  }
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  // The fill's or the handle's area is the track; without either, the slider itself.
  const RectTransform* track = GetComponent<RectTransform>();
  // The handle is tried first. A part counts only if its parent has a RectTransform, and the first
  // that does ends the search.
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
    if (RectTransform* rt = part->get())
      if (Transform* parent = rt->transform().parent())
        if (const RectTransform* area = parent->GetComponent<RectTransform>()) {
          track = area;
          break;
        }
  if (!track) return;
  Vector2 local;
  if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
  const Rect r = track->rect();
  const int a = axis();
  const float length = r.size()[a];
  // A track without length has no position to read, and the division below needs a positive one.
  if (length <= 0.0f) return;
  // With the track starting at -50 and 200 long, a local position of 0 gives 0.25, or 0.75 when
  // reversed. Pointers beyond the ends are held at 0 or 1.
  float n = std::clamp((local[a] - r.min()[a]) / length, 0.0f, 1.0f);
  if (reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnCreate() {
  created_ = true;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Direction and range are plain fields whose writes redraw nothing; enabling brings the fill and
  // handle up to date with them.
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

GHAST_REGISTER_ENUM(SliderDirection, {{"LeftToRight", SliderDirection::LeftToRight},
                                      {"RightToLeft", SliderDirection::RightToLeft},
                                      {"BottomToTop", SliderDirection::BottomToTop},
                                      {"TopToBottom", SliderDirection::TopToBottom}});

// The range comes before the value, which is clamped to it when set.
GHAST_REGISTER_COMPONENT(Slider) {
  type.Base<Selectable>();
  type.Field("fillRect", &Slider::fillRect);
  type.Field("handleRect", &Slider::handleRect);
  type.Field("direction", &Slider::direction);
  type.Field("minValue", &Slider::minValue);
  type.Field("maxValue", &Slider::maxValue);
  type.Field("wholeNumbers", &Slider::wholeNumbers);
  // Written without notifying, so setting the property through reflection raises no event, while
  // the SetValue method below does.
  type.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  type.Field("onValueChanged", &Slider::onValueChanged);
  type.Method("SetValue", &Slider::SetValue);
  type.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

}  // namespace ghast
