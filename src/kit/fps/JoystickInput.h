#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

namespace ghast {

// The on-screen movement stick (left side of the touch screen). Pressing or dragging on the
// background gives a direction of length at most 1 and moves the knob with it; releasing
// centres both. Its first run switches the player's input to touch mode.
class JoystickInput : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler {
 public:
  static inline Ref<JoystickInput> Instance;

  // The knob's travel is the background's size divided by this: 2 lets a full push reach the
  // rim of a background whose pivot is a corner.
  float KnobRestriction = 2.0f;
  Ref<Image> JoystickBackgroundImage;
  Ref<Image> KnobImage;
  // x strafe, y always 0, z forward.
  Vector3 InputVector{0.0f};

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  // Every movement of the finger moves the knob, with no drag threshold.
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Follow(const Vector2& screenPosition);
  void PlaceKnob(const Vector2& anchoredPosition);
};

}  // namespace ghast
