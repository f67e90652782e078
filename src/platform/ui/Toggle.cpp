/*
 * Flips a stored on/off state by click or by code, shows it through the check mark's tint and
 * raises the change event. Every change goes through Set, except that a ToggleGroup clears its
 * other toggles directly.
 */
#include "platform/ui/Toggle.h"

#include "platform/reflection/Registration.h"
#include "platform/ui/ToggleGroup.h"

namespace ghast {

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group.get();
  // The new state is already stored, so AnyTogglesOn no longer counts a toggle that is being
  // switched off.
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // The last toggle on in a group that must keep one on stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowCheckMark();
  // A refused switch-off leaves isOn_ true while `on` is false, so no event is raised.
  if (notify && isOn_ == on) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckMark() {
  if (Graphic* mark = graphic.get())
    mark->SetCanvasTint(mark->canvasTint().WithAlpha(isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Set returns early when nothing changes, so a toggle still in its initial state gets its mark
  // here.
  ShowCheckMark();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

GHAST_REGISTER_COMPONENT(Toggle) {
  type.Base<Selectable>();
  type.Field("graphic", &Toggle::graphic);
  type.Field("group", &Toggle::group);
  type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  type.Field("onValueChanged", &Toggle::onValueChanged);
  type.Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace ghast
