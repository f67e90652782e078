/*
 * Turns pointer and selection events into one visual state and tints the target graphic for it.
 * The event handlers only set or clear three flags and then call ApplyTransition, which asks
 * currentSelectionState for the state and picks the colour. The state itself is not stored, so a
 * change of the interactable switches, which raises no event here, shows at the next LateUpdate.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace ghast {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::InteractableAt(sceneObject());
}

// The order of the tests is the priority. A widget held down with the pointer dragged off it is
// not Pressed but Selected or Normal, and turns Pressed again if the pointer comes back before the
// release.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  if (hasSelection_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* system = EventSystem::current();
  // A call made while the event system is already changing the selection is dropped.
  if (!system || system->alreadySelecting()) return;
  system->SetSelectedGameObject(&sceneObject());
}

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  graphic->SetCanvasTint(tint * colors.colorMultiplier);
}

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  // OnDisable cleared the flag and the selection may have changed since, so it is read afresh
  // before the first tint.
  if (const EventSystem* system = EventSystem::current())
    hasSelection_ = system->currentSelectedGameObject() == &sceneObject();
  ApplyTransition();
}

void Selectable::OnDisable() {
  // Handlers get no calls while disabled, so an exit, release or deselect in that time would be
  // missed and leave its flag set.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  if (transition == Transition::ColorTint)
    if (Graphic* graphic = targetGraphic.get()) graphic->SetCanvasTint(colors.normalColor);
}

void Selectable::LateUpdate() {
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable())
    if (EventSystem* system = eventData.eventSystem.get())
      system->SetSelectedGameObject(&sceneObject());
  // Set even when the widget is not interactable: Disabled hides it, and a widget switched on
  // during the press then shows as Pressed.
  pointerDown_ = true;
  ApplyTransition();
}

// The release comes here even when the pointer is lifted elsewhere, so pointerDown_ does not
// outlast the press.
void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
  hasSelection_ = true;
  ApplyTransition();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
  hasSelection_ = false;
  ApplyTransition();
}

GHAST_REGISTER_ENUM(Transition, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});

// Fields are listed by hand, so one added to ColorBlock is not registered until it has a line
// here.
GHAST_REGISTER_RECORD(ColorBlock) {
  type.Field("normalColor", &ColorBlock::normalColor);
  type.Field("highlightedColor", &ColorBlock::highlightedColor);
  type.Field("pressedColor", &ColorBlock::pressedColor);
  type.Field("selectedColor", &ColorBlock::selectedColor);
  type.Field("disabledColor", &ColorBlock::disabledColor);
  type.Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// The widgets inherit these with type.Base<Selectable>().
GHAST_REGISTER_COMPONENT(Selectable) {
  type.Field("interactable", &Selectable::interactable);
  type.Field("transition", &Selectable::transition);
  type.Field("colors", &Selectable::colors);
  type.Field("targetGraphic", &Selectable::targetGraphic);
  type.Method("Select", &Selectable::Select);
}

}  // namespace ghast
