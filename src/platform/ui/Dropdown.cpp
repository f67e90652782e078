/*
 * Keeps a chosen index inside the option list, mirrors the chosen entry in a caption text and
 * image, and tracks whether the list is open. Both setters pass through Set, which stores the
 * index and refreshes the caption before it raises the event, so listeners find the new state in
 * place.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/reflection/Registration.h"

namespace ghast {

void Dropdown::SetValue(int index) {
  Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
  Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
  const int last = static_cast<int>(options.size()) - 1;
  // With three options, 7 becomes 2 and -1 becomes 0. The empty list is handled apart because
  // std::clamp needs a lower bound that does not exceed the upper one.
  const int next = last < 0 ? 0 : std::clamp(index, 0, last);
  if (next == value_) return;
  value_ = next;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back(DropdownOption{t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Written directly rather than through Set, so clearing raises no onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
  if (Text* caption = captionText.get()) caption->text = has ? options[value_].text : std::string();
  if (Image* image = captionImage.get()) {
    image->sprite = has ? options[value_].image : AssetRef<Sprite>();
    // An enabled image without a sprite would draw a plain tinted rectangle, so it is switched off
    // instead.
    image->SetEnabled(static_cast<bool>(image->sprite));
  }
}

void Dropdown::Show() {
  if (IsActiveAndEnabled() && IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() {
  expanded_ = false;
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Closed here so that the list does not come back open when the widget is enabled again.
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (expanded_)
    Hide();
  else
    Show();
}

GHAST_REGISTER_RECORD(DropdownOption) {
  type.Field("text", &DropdownOption::text);
  type.Field("image", &DropdownOption::image);
}

// The options come before the value, which is clamped to them when set.
GHAST_REGISTER_COMPONENT(Dropdown) {
  type.Base<Selectable>();
  type.Field("captionText", &Dropdown::captionText);
  type.Field("captionImage", &Dropdown::captionImage);
  type.Field("options", &Dropdown::options);
  type.Property("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify);
  type.Field("onValueChanged", &Dropdown::onValueChanged);
  type.Method("SetValue", &Dropdown::SetValue);
}

}  // namespace ghast
