/*
 * Collects raw device events and turns them into per-frame input state. Feed calls for keys, mouse
 * and touches only fill pending queues; in the Input phase ApplyPending moves them into the held,
 * down and up sets, the mouse values and the touch list, and UpdateAxes then smooths the key axes
 * from the held keys. Readers see that settled state until the next Input phase, with stick values
 * as the exception, since those are written at once. Named axes and buttons are looked up in the
 * bindings, which are replaced as a whole or not at all.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/ContentDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

// Zero stays zero, so a stick inside its dead zone reads as 0 in raw form.
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

std::filesystem::path BindingsFile(const World& world) {
  return ContentDirectory::Root(world) / "input.json";
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
  world_.SubscribePhase(FramePhase::Input, this);
  const auto file = BindingsFile(world_);
  // With an error code, exists() answers false instead of throwing, so a path that cannot be
  // checked ends in the warning.
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    LoadBindingsFile(file);
  else
    Log::EngineWarning("input bindings not found at " + file.string() +
                       "; named axes and buttons read as 0 until bindings are loaded");
}

int InputSystem::Index(KeyCode key) {
  const int i = static_cast<int>(key);
  // Slot 0 stands for no key and for codes out of range. ApplyPending never sets it, so unbound
  // keys can be looked up without a check and read as released.
  return (i > 0 && i < kKeyCodeLimit) ? i : 0;
}

// ---------------------------------------------------------------- bindings

bool InputSystem::LoadBindings(const nlohmann::json& document, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (!document.is_object() || !document.contains("axes") || !document["axes"].is_array())
    return fail("/axes: expected a list of axes");
  // Entries gather here and reach axes_ only when the whole list has passed, so leaving early
  // keeps the old bindings.
  std::vector<InputAxis> loaded;
  const auto& list = document["axes"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    const std::string at = "/axes/" + std::to_string(i);
    if (!e.is_object()) return fail(at + ": expected an object");
    InputAxis a;
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return fail(at + "/name: expected a non-empty text");
    a.name = e["name"].get<std::string>();
    const std::string kind = e.value("type", "keys");
    if (kind == "keys")
      a.kind = InputAxis::Kind::Keys;
    else if (kind == "mouse")
      a.kind = InputAxis::Kind::Mouse;
    else if (kind == "joystick")
      a.kind = InputAxis::Kind::Joystick;
    else
      return fail(at + "/type: unknown axis type '" + kind + "' (keys, mouse or joystick)");
    // Fields left out keep the defaults of InputAxis; a key may be given by name or by number.
    for (auto [field, target] : {std::pair{"negative", &a.negative}, {"positive", &a.positive},
                                 {"altNegative", &a.altNegative}, {"altPositive", &a.altPositive}}) {
      if (!e.contains(field)) continue;
      const auto& v = e[field];
      std::optional<KeyCode> key;
      if (v.is_string()) key = KeyCodeFromName(v.get<std::string>());
      // A number is not range-checked here; Index later maps one outside the key range to the
      // empty slot.
      if (v.is_number_integer()) key = static_cast<KeyCode>(v.get<int>());
      if (!key) return fail(at + "/" + field + ": unknown key " + v.dump());
      *target = *key;
    }
    for (auto [field, target] : {std::pair{"gravity", &a.gravity}, {"sensitivity", &a.sensitivity},
                                 {"dead", &a.dead}}) {
      if (!e.contains(field)) continue;
      if (!e[field].is_number()) return fail(at + "/" + field + ": expected a number");
      *target = e[field].get<float>();
    }
    if (e.contains("snap")) a.snap = e["snap"].get<bool>();
    if (e.contains("invert")) a.invert = e["invert"].get<bool>();
    if (e.contains("axis")) {
      if (!e["axis"].is_number_integer()) return fail(at + "/axis: expected a whole number");
      a.axis = e["axis"].get<int>();
      // EntryValue indexes joystick_ with this number unchecked, so the range must be enforced
      // here. It depends on the kind, which has to be read first: 0..2 for the mouse, 0..7 for
      // sticks.
      const int limit = a.kind == InputAxis::Kind::Mouse ? 3 : kJoystickAxes;
      if (a.axis < 0 || a.axis >= limit)
        return fail(at + "/axis: out of range 0.." + std::to_string(limit - 1));
    }
    loaded.push_back(a);
  }
  axes_ = std::move(loaded);
  // Names warned about earlier may be bound now, and those still unbound should be reported once
  // more.
  warned_.clear();
  return true;
}

bool InputSystem::LoadBindingsFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::EngineError("cannot read input bindings " + file.string());
    return false;
  }
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Log::EngineError(file.string() + ": not valid JSON; input bindings unchanged");
    return false;
  }
  std::string error;
  // Wrong types in some fields, such as a text for "snap", are thrown by the JSON library instead
  // of returned through error. Both ways end in the same log line.
  try {
    if (LoadBindings(doc, &error)) return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  Log::EngineError(file.string() + ": " + error + "; input bindings unchanged");
  return false;
}

bool InputSystem::HasAxis(std::string_view name) const {
  return std::any_of(axes_.begin(), axes_.end(), [&](const InputAxis& a) { return a.name == name; });
}

void InputSystem::WarnUnknown(std::string_view name) const {
  // Readers may ask every frame, so a name is logged once. The list is mutable because the readers
  // are const.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  Log::EngineWarning("input axis or button '" + std::string(name) + "' is not bound; it reads 0");
}

// ---------------------------------------------------------------- the frame

void InputSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  // Keys must settle first, as UpdateAxes takes its targets from held_.
  ApplyPending();
  UpdateAxes(world_.time().unscaledDeltaTime());
}

void InputSystem::ApplyPending() {
  // Edges last one pass: they are cleared here and set again only by this frame's events.
  down_.reset();
  up_.reset();
  for (auto [key, isDown] : pendingKeys_) {
    const int i = Index(key);
    if (i == 0) continue;
    // Only a change of state makes an edge, so repeated downs from a held key are ignored. A press
    // and release in one frame set both down_ and up_ and leave the key released, so a quick tap
    // is still seen.
    if (isDown && !held_[i]) {
      held_[i] = true;
      down_[i] = true;
    } else if (!isDown && held_[i]) {
      held_[i] = false;
      up_[i] = true;
    }
  }
  pendingKeys_.clear();

  // A device that reports its own motion (the window does, with every position) is taken at
  // its word; one that reports only positions (a script) moves by their difference. The first
  // position ever reported is where the cursor was found, not a move from (0, 0): read as a
  // move, the window's first motion event would swing the view by the cursor's coordinates.
  if (pendingMouseDeltaFed_)
    mouseDelta_ = pendingMouseDelta_;
  else if (pendingMouseMoved_ && mousePositionKnown_)
    mouseDelta_ = pendingMousePosition_ - mousePosition_;
  else
    mouseDelta_ = Vector2(0.0f);
  // Stored only after the delta above has been taken from the old position.
  if (pendingMouseMoved_) {
    mousePosition_ = pendingMousePosition_;
    mousePositionKnown_ = true;
  }
  pendingMouseDelta_ = Vector2(0.0f);
  pendingMouseDeltaFed_ = false;
  pendingMouseMoved_ = false;
  // Replaced rather than added to, so the wheel reads 0 in a frame without scrolling.
  scroll_ = pendingScroll_;
  pendingScroll_ = 0.0f;

  // Fingers that ended last frame are gone; the rest start from where they were.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const FingerState& f) {
                                  return f.phase == TouchPhase::Ended ||
                                         f.phase == TouchPhase::Canceled;
                                }),
                 fingers_.end());
  // Taken before this frame's events, so the delta covers just their net movement.
  for (FingerState& f : fingers_) {
    f.lastPosition = f.position;
    f.phase = TouchPhase::Stationary;
  }
  for (const PendingTouch& p : pendingTouches_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const FingerState& f) { return f.fingerId == p.fingerId; });
    switch (p.kind) {
      case PendingTouch::Kind::Down:
        // A second Down for a finger already listed is ignored, as are moves and ups for unknown
        // fingers.
        if (it == fingers_.end())
          fingers_.push_back({p.fingerId, p.position, p.position, TouchPhase::Began});
        break;
      case PendingTouch::Kind::Move:
        if (it != fingers_.end()) it->position = p.position;
        break;
      case PendingTouch::Kind::Up:
        if (it != fingers_.end()) {
          it->position = p.position;
          // The phase is settled after all events are in, so a later move in the same frame cannot
          // hide the end.
          it->endQueued = true;
        }
        break;
    }
  }
  // Must be emptied before the loop below, which queues events for the next frame.
  pendingTouches_.clear();
  touches_.clear();
  for (FingerState& f : fingers_) {
    // An end takes precedence over a move, but the delta still reports the last movement.
    if (f.phase != TouchPhase::Began) {
      if (f.endQueued)
        f.phase = TouchPhase::Ended;
      else if (f.position != f.lastPosition)
        f.phase = TouchPhase::Moved;
    } else if (f.endQueued) {
      // Down and up within one frame: seen as a tap that began, ending next frame.
      f.endQueued = false;
      // The tap reads Began this frame and Ended in the next, and is erased in the one after.
      pendingTouches_.push_back({f.fingerId, f.position, PendingTouch::Kind::Up});
    }
    touches_.push_back({f.fingerId, f.position, f.position - f.lastPosition, f.phase});
  }
}

void InputSystem::UpdateAxes(float dt) {
  for (InputAxis& a : axes_) {
    if (a.kind != InputAxis::Kind::Keys) continue;
    // Inversion goes into the target, so the stored value already has its final sign and
    // EntryValue returns it as it is.
    const float target = EntryValue(a, true) * (a.invert ? -1.0f : 1.0f);
    // Such a high sensitivity means no smoothing: the value jumps on press and on release, and
    // gravity plays no part.
    if (a.sensitivity >= 1000.0f) {
      a.value = target;
      continue;
    }
    if (target != 0.0f) {
      // Turning from -0.6 to a target of 1 at sensitivity 3 and dt 0.02 gives 0.06 with snap and
      // -0.54 without.
      if (a.snap && a.value != 0.0f && Sign(a.value) != Sign(target)) a.value = 0.0f;
      a.value = MoveTowards(a.value, target, a.sensitivity * dt);
    } else {
      a.value = MoveTowards(a.value, 0.0f, a.gravity * dt);
    }
  }
}

// Gives one entry's value, smoothed or raw. Raw key values leave here before the inversion at the
// end, so UpdateAxes and GetAxisRaw apply it themselves; mouse and stick values come back
// inverted.
float InputSystem::EntryValue(const InputAxis& a, bool raw) const {
  float v = 0.0f;
  switch (a.kind) {
    case InputAxis::Kind::Keys:
      if (!raw) return a.value;
      // Opposite keys held together cancel to 0.
      v = ((held_[Index(a.positive)] || held_[Index(a.altPositive)]) ? 1.0f : 0.0f) -
          ((held_[Index(a.negative)] || held_[Index(a.altNegative)]) ? 1.0f : 0.0f);
      return v;
    case InputAxis::Kind::Mouse:
      // This is movement per frame, not a speed, so it is not multiplied by the frame time. Raw
      // and smoothed reads are the same.
      v = a.axis == 0 ? mouseDelta_.x : (a.axis == 1 ? mouseDelta_.y : scroll_);
      v *= a.sensitivity;
      break;
    case InputAxis::Kind::Joystick:
      v = joystick_[static_cast<std::size_t>(a.axis)];
      // The dead zone is tested before scaling: with dead 0.2 and sensitivity 2, a stick at 0.1
      // gives 0 and one at 0.5 gives 1.
      if (std::abs(v) < a.dead) v = 0.0f;
      v *= a.sensitivity;
      if (raw) v = Sign(v);
      break;
  }
  return a.invert ? -v : v;
}

// ---------------------------------------------------------------- reading

float InputSystem::GetAxis(std::string_view name) const {
  float best = 0.0f;
  bool found = false;
  for (const InputAxis& a : axes_) {
    if (a.name != name) continue;
    found = true;
    const float v = EntryValue(a, false);
    // The strongest entry wins with its sign: keys at 0.4 and a stick at -0.9 give -0.9. On a tie
    // the earlier entry stays.
    if (std::abs(v) > std::abs(best)) best = v;
  }
  if (!found) WarnUnknown(name);
  return best;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  float best = 0.0f;
  bool found = false;
  for (const InputAxis& a : axes_) {
    if (a.name != name) continue;
    found = true;
    float v = EntryValue(a, true);
    if (a.kind == InputAxis::Kind::Keys && a.invert) v = -v;
    if (std::abs(v) > std::abs(best)) best = v;
  }
  if (!found) WarnUnknown(name);
  return best;
}

bool InputSystem::GetButton(std::string_view name) const {
  bool found = false;
  for (const InputAxis& a : axes_) {
    if (a.name != name || a.kind != InputAxis::Kind::Keys) continue;
    found = true;
    // Only the positive keys make a button; the negative ones count for axes alone.
    if (held_[Index(a.positive)] || held_[Index(a.altPositive)]) return true;
  }
  // A name bound only to the mouse or a stick is known, so it reads false without a warning.
  if (!found && !HasAxis(name)) WarnUnknown(name);
  return false;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  bool found = false;
  for (const InputAxis& a : axes_) {
    if (a.name != name || a.kind != InputAxis::Kind::Keys) continue;
    found = true;
    // Edges belong to single keys: pressing the alternative key while the main one is held reports
    // down again, and GetButtonUp likewise fires when either is let go.
    if (down_[Index(a.positive)] || down_[Index(a.altPositive)]) return true;
  }
  if (!found && !HasAxis(name)) WarnUnknown(name);
  return false;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  bool found = false;
  for (const InputAxis& a : axes_) {
    if (a.name != name || a.kind != InputAxis::Kind::Keys) continue;
    found = true;
    if (up_[Index(a.positive)] || up_[Index(a.altPositive)]) return true;
  }
  if (!found && !HasAxis(name)) WarnUnknown(name);
  return false;
}

bool InputSystem::GetKey(KeyCode key) const { return Index(key) != 0 && held_[Index(key)]; }
bool InputSystem::GetKeyDown(KeyCode key) const { return Index(key) != 0 && down_[Index(key)]; }
bool InputSystem::GetKeyUp(KeyCode key) const { return Index(key) != 0 && up_[Index(key)]; }

// An index is good for this frame only, since ended fingers drop out and later ones move up;
// follow a finger by its fingerId.
Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return Touch{};
  return touches_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- feeding

void InputSystem::FeedKey(KeyCode key, bool down) {
  pendingKeys_.emplace_back(key, down);
  // A move fed earlier this frame is not applied yet, so its position is used; otherwise the
  // finger would land where the cursor was before.
  if (mouseActsAsFinger_ && key == KeyCode::Mouse0)
    FeedTouch(0, pendingMouseMoved_ ? pendingMousePosition_ : mousePosition_, down);
}

void InputSystem::FeedMouseMove(const Vector2& position) {
  pendingMousePosition_ = position;
  pendingMouseMoved_ = true;
  // held_ changes only in ApplyPending, so the finger follows the cursor once the press has been
  // applied.
  if (mouseActsAsFinger_ && held_[Index(KeyCode::Mouse0)]) FeedTouchMove(0, position);
}

void InputSystem::FeedMouseDelta(const Vector2& delta) {
  // Several motion events in one frame add up.
  pendingMouseDelta_ += delta;
  pendingMouseDeltaFed_ = true;
}
void InputSystem::FeedScroll(float amount) { pendingScroll_ += amount; }

void InputSystem::FeedTouch(int fingerId, const Vector2& position, bool down) {
  pendingTouches_.push_back(
      {fingerId, position, down ? PendingTouch::Kind::Down : PendingTouch::Kind::Up});
}

void InputSystem::FeedTouchMove(int fingerId, const Vector2& position) {
  pendingTouches_.push_back({fingerId, position, PendingTouch::Kind::Move});
}

// Not queued: the value holds from now until the next report, and an axis out of range is ignored.
void InputSystem::FeedJoystickAxis(int axis, float value) {
  if (axis < 0 || axis >= kJoystickAxes) return;
  joystick_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// Keys and fingers are released through the queues, so the game sees normal up edges and Ended
// touches in the next Input phase. Sticks have no edges and go to zero at once.
void InputSystem::ReleaseAll() {
  for (int i = 1; i < kKeyCodeLimit; ++i)
    if (held_[i]) pendingKeys_.emplace_back(static_cast<KeyCode>(i), false);
  // A finger that has already ended gets an Up too, which is ignored because the finger is erased
  // first.
  for (const FingerState& f : fingers_) FeedTouch(f.fingerId, f.position, false);
  joystick_.fill(0.0f);
}

}  // namespace ghast
