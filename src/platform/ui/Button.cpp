/*
 * Turns a left click into `onClick`, provided the button is enabled and interactable at the moment
 * the click arrives.
 */
#include "platform/ui/Button.h"

#include "platform/reflection/Registration.h"

namespace ghast {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

GHAST_REGISTER_COMPONENT(Button) {
  type.Base<Selectable>();
  type.Field("onClick", &Button::onClick);
}

}  // namespace ghast
