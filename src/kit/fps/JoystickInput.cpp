/*
 * Turns touches on the stick's background into a movement direction. Press and drag both go
 * through Follow, which maps the finger to InputVector, limits its length to 1 and places the knob
 * from that same vector; release zeroes both. Follow leaves the last direction as it was when the
 * background, its rect or a usable size is missing.
 */
#include "kit/fps/JoystickInput.h"

#include "platform/reflection/Registration.h"
#include "platform/ui/RectTransform.h"
#include "player/GambitFPSController.h"

namespace ghast {

void JoystickInput::OnCreate() {
  Instance = this;
}

void JoystickInput::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void JoystickInput::Start() {
  if (GambitFPSController* player = GambitFPSController::Instance.get())
    player->Inputs.usingMobileInputs = true;
}

void JoystickInput::OnPointerDown(PointerEventData& eventData) {
  Follow(eventData.position);
}

void JoystickInput::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void JoystickInput::OnDrag(PointerEventData& eventData) {
  Follow(eventData.position);
}

void JoystickInput::OnPointerUp(PointerEventData& /*eventData*/) {
  InputVector = Vector3(0.0f);
  PlaceKnob(Vector2(0.0f));
}

void JoystickInput::Follow(const Vector2& screenPosition) {
  Image* background = JoystickBackgroundImage.get();
  if (!background) return;
  auto* rect = background->sceneObject().GetComponent<RectTransform>();
  if (!rect) return;
  Vector2 local;
  if (!rect->ScreenPointToLocalPoint(screenPosition, local)) return;
  const Vector2 size = rect->rect().size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Scales the point by the background's size. With the pivot at (0, 0) and a width of 200, a
  // touch at x = 150 gives 0.75, and then 2 * 0.75 - 1 = 0.5 of a push to the right.
  const Vector2 p = local / size;
  // The formula expects the background's pivot in a corner: (0, 0) for a stick in the lower
  // left, (1, 1) for one in the upper right.
  const float x = 2.0f * p.x + (rect->pivot.x == 1.0f ? 1.0f : -1.0f);
  const float z = 2.0f * p.y + (rect->pivot.y == 1.0f ? 1.0f : -1.0f);
  InputVector = Vector3(x, 0.0f, z);
  // Only longer vectors are shortened, so a half push stays a half push, while (1, 0, 1) becomes
  // about (0.71, 0, 0.71).
  if (glm::length(InputVector) > 1.0f) InputVector = glm::normalize(InputVector);
  // Zero counts as 1 to avoid dividing by it. With size 200 and restriction 2, a full push moves
  // the knob 100.
  const float restriction = KnobRestriction != 0.0f ? KnobRestriction : 1.0f;
  PlaceKnob(Vector2(InputVector.x * size.x / restriction, InputVector.z * size.y / restriction));
}

void JoystickInput::PlaceKnob(const Vector2& anchoredPosition) {
  if (Image* knob = KnobImage.get())
    if (auto* rect = knob->sceneObject().GetComponent<RectTransform>())
      rect->SetAnchoredPosition(anchoredPosition);
}

GHAST_REGISTER_COMPONENT(JoystickInput) {
  type.Field("KnobRestriction", &JoystickInput::KnobRestriction);
  type.Field("JoystickBackgroundImage", &JoystickInput::JoystickBackgroundImage);
  type.Field("KnobImage", &JoystickInput::KnobImage);
  type.Field("InputVector", &JoystickInput::InputVector);
}

}  // namespace ghast
