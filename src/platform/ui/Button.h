#pragma once

#include "platform/core/BoundEvent.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace ghast {

// A pressable widget: a click (press and release on it) raises `onClick` while it is
// interactable; the authored calls run first, then the listeners added in code.
class Button : public Selectable, public IPointerClickHandler {
 public:
  BoundEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace ghast
