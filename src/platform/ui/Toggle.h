#pragma once

#include "platform/core/BoundEventOf.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace ghast {

class ToggleGroup;

// An on/off switch flipped by a click. `onValueChanged` is raised when the state changes,
// also when code sets it. `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  BoundEventOf<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckMark();

  bool isOn_ = true;
};

}  // namespace ghast
