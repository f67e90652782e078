#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ghast {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off. Without `allowSwitchOff`
// the toggle that is on cannot be turned off by itself, so one stays on.
class ToggleGroup final : public Behaviour {
 public:
  bool allowSwitchOff = false;

  // The active toggles of this group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Called by a toggle of the group that turned on: every other one turns off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

 private:
  std::vector<Toggle*> Members() const;
};

}  // namespace ghast
