#pragma once

#include <string>
#include <vector>

#include "platform/core/BoundEventOf.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace ghast {

// One entry of a drop-down list.
struct DropdownOption {
  std::string text;
  AssetRef<Sprite> image;
};

// A choice of one entry from `options`; the caption shows the chosen one. `onValueChanged` is
// raised when the chosen index changes, also when code sets it. A click opens or closes the
// list (`IsExpanded`); the list itself is drawn and picked from by the renderer's layer.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<DropdownOption> options;
  BoundEventOf<int> onValueChanged;

  // The chosen index; clamped to the options when set (0 while there are none).
  int value() const { return value_; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen entry in the caption (after the options were edited in place).
  void RefreshShownValue();

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Set(int index, bool notify);

  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace ghast
