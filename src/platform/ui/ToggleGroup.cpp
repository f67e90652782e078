/*
 * Searches the world for its toggles on each query instead of keeping a list, so membership
 * follows each toggle's `group` reference and active state. Toggle::Set stores its new state
 * before asking the group.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/Toggle.h"

namespace ghast {

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (Toggle* t : world().FindObjectsOfType<Toggle>())
    if (t->group.get() == this && t->IsActiveAndEnabled()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Members())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool keep = allowSwitchOff;
  // Otherwise Toggle::Set would turn the last toggle straight back on.
  allowSwitchOff = true;
  for (Toggle* t : Members()) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Turning the others off must not bounce back through this toggle's own group check.
  for (Toggle* t : Members())
    if (t != &toggle && t->isOn()) {
      // Written directly instead of through Set; the state and mark are updated before the event
      // so listeners see them settled.
      t->isOn_ = false;
      t->ShowCheckMark();
      if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

GHAST_REGISTER_COMPONENT(ToggleGroup) {
  type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace ghast
