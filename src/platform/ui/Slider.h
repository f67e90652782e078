#pragma once

#include "platform/core/BoundEventOf.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ghast {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in [minValue, maxValue], shown by a fill and a handle and set by pressing or dragging
// along the slider. `onValueChanged` is raised whenever the value changes, also when code sets
// it, and only when the new value (after clamping and rounding) differs from the current one.
// Set `minValue` and `maxValue` before the value: the value is clamped when set, and reads
// clamped to the range as it is now.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  // Carries the new value; authored dynamic calls take it.
  BoundEventOf<float> onValueChanged;

  float value() const;
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnCreate() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& eventData);
  bool reversed() const;
  int axis() const;

  float value_ = 0.0f;
  // The fill and handle follow the value from creation on: while a scene is read, the value may
  // be set before the rectangles around them are.
  bool created_ = false;
};

}  // namespace ghast
