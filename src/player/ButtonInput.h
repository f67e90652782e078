#pragma once

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "player/ButtonType.h"

namespace ghast {

class GambitFPSController;
struct GambitFPSInputs;

// One on-screen button of the touch controls. A hold button sets its flag while pressed; a
// toggle button flips it on each press and ignores the release. The button's image shows the
// flag: full opacity while on, half while off. Its first run switches the player's input to
// touch mode.
class ButtonInput : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  ButtonType _ButtonType = ButtonType::Run;
  // The image on the button's own object, found when it first runs; may be missing.
  Ref<Image> buttonImage;

  // The player's input record, taken from the controller when the button first runs; the
  // button does nothing while there is none.
  GambitFPSInputs* _Inputs() const;

  void Start() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  // Hold types only: writes the flag and the tint.
  void GetButton(bool inputState);
  // Toggle types only: flips the flag and tints with the new value.
  void GetButtonDown();
  void SpriteChange(bool inputState);

  static bool IsToggle(ButtonType type);

 private:
  Ref<GambitFPSController> owner_;
};

}  // namespace ghast
