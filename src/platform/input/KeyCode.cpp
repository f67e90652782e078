/*
 * Translates between key names as text and KeyCode numbers. Both directions read one table, built
 * on first use, in which several names may share a key. Lookup folds the given text first, so
 * names must be stored in the table already folded, while the reverse direction scans the whole
 * table for the best name.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace ghast {
namespace {

// Lower-cases and drops spaces and underscores, so "Left Shift" and "left_shift" both become
// "leftshift". Brackets and signs stay, which keeps "[-]" usable.
std::string Fold(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

const std::unordered_map<std::string, KeyCode>& Names() {
  // Allocated once and never freed, so lookups still work while other statics are being destroyed.
  static const auto* names = [] {
    auto* m = new std::unordered_map<std::string, KeyCode>{
        {"none", KeyCode::None},           {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},             {"return", KeyCode::Return},
        {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},
        {"esc", KeyCode::Escape},          {"space", KeyCode::Space},
        {"delete", KeyCode::Delete},       {"up", KeyCode::UpArrow},
        {"uparrow", KeyCode::UpArrow},     {"down", KeyCode::DownArrow},
        {"downarrow", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
        {"leftarrow", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
        {"rightarrow", KeyCode::RightArrow}, {"leftshift", KeyCode::LeftShift},
        {"rightshift", KeyCode::RightShift}, {"leftctrl", KeyCode::LeftControl},
        {"leftcontrol", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
        {"rightcontrol", KeyCode::RightControl}, {"leftalt", KeyCode::LeftAlt},
        {"rightalt", KeyCode::RightAlt},   {"[-]", KeyCode::KeypadMinus},
        {"keypadminus", KeyCode::KeypadMinus}, {"[+]", KeyCode::KeypadPlus},
        {"keypadplus", KeyCode::KeypadPlus}, {"keypadenter", KeyCode::KeypadEnter},
        {"[enter]", KeyCode::KeypadEnter},
    };
    for (int i = 0; i < 26; ++i)
      (*m)[std::string(1, static_cast<char>('a' + i))] = static_cast<KeyCode>(97 + i);
    // Plain digits mean the top row and bracketed ones the keypad: "5" gives 53, "[5]" gives 261.
    for (int i = 0; i < 10; ++i) {
      (*m)[std::to_string(i)] = static_cast<KeyCode>(48 + i);
      (*m)["alpha" + std::to_string(i)] = static_cast<KeyCode>(48 + i);
      (*m)["[" + std::to_string(i) + "]"] = static_cast<KeyCode>(256 + i);
      (*m)["keypad" + std::to_string(i)] = static_cast<KeyCode>(256 + i);
    }
    for (int i = 1; i <= 12; ++i) (*m)["f" + std::to_string(i)] = static_cast<KeyCode>(281 + i);
    for (int i = 0; i <= 4; ++i) (*m)["mouse" + std::to_string(i)] = static_cast<KeyCode>(323 + i);
    for (int i = 0; i <= 15; ++i)
      (*m)["joystickbutton" + std::to_string(i)] = static_cast<KeyCode>(330 + i);
    return m;
  }();
  return *names;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto it = Names().find(Fold(name));
  if (it == Names().end()) return std::nullopt;
  return it->second;
}

std::string KeyCodeName(KeyCode key) {
  // The shortest binding-file name that maps back to the key.
  std::string best;
  // Hash-map order is unspecified, so equal lengths are settled alphabetically to keep the result
  // stable. Return yields "enter", which is shorter than "return".
  for (const auto& [n, k] : Names())
    if (k == key && (best.empty() || n.size() < best.size() || (n.size() == best.size() && n < best)))
      best = n;
  // A key with no entry, such as KeypadDivide, comes back as its number, "267".
  return best.empty() ? std::to_string(static_cast<int>(key)) : best;
}

}  // namespace ghast
