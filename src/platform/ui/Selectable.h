#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace ghast {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

// The base of the widgets a player presses: it follows the pointer (inside, held down), the
// selection and the interactable switches, and tints `targetGraphic` for the state. The tint
// is refreshed as the state changes and once per frame (LateUpdate), so a widget that game code
// or a canvas group turned off greys out by the end of that frame.
//
// Subclasses that override OnEnable, OnDisable, LateUpdate or the pointer calls must call
// these versions too.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Null: the graphic on the same object, taken when the widget is enabled.
  Ref<Graphic> targetGraphic;

  // Its own switch and every canvas group above it allow interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // Makes this widget the current selection of the current event system.
  void Select();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void ApplyTransition();

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace ghast
