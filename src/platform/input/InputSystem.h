#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/KeyCode.h"

namespace ghast {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as the game sees it this frame. Positions are pixels from the
// bottom-left corner of the screen; the delta is the movement since the previous frame.
struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

// One entry of the binding file. Several entries may share a name (keys and a gamepad stick
// for "Horizontal"); the axis then reads the entry with the largest magnitude.
struct InputAxis {
  enum class Kind { Keys, Mouse, Joystick };
  std::string name;
  Kind kind = Kind::Keys;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float gravity = 3.0f;      // units per second back towards 0 when no key is held
  float sensitivity = 3.0f;  // units per second towards the target (keys); scale (mouse, sticks)
  float dead = 0.001f;
  bool snap = true;          // jump to 0 when the opposite key is pressed
  bool invert = false;
  int axis = 0;              // mouse: 0 x, 1 y, 2 wheel; joystick: axis index
  float value = 0.0f;        // smoothed value of a keys entry
};

// The input layer: named axes and buttons from content/input.json, keys, the mouse, touches,
// the gamepad and the cursor. Devices (the window, a test script, the autoplayer) feed raw
// events through the Feed* calls at any time; they take effect in the frame's input phase, so
// "went down this frame" holds for exactly one frame.
class InputSystem final : public WorldSystem {
 public:
  explicit InputSystem(World& world);

  void RunPhase(FramePhase phase) override;

  // ---- bindings ----
  // Replaces the bindings; returns false (and keeps the old ones) on a malformed document.
  bool LoadBindings(const nlohmann::json& document, std::string* error = nullptr);
  bool LoadBindingsFile(const std::filesystem::path& file);
  const std::vector<InputAxis>& axes() const { return axes_; }
  bool HasAxis(std::string_view name) const;

  // ---- reading ----
  // Unknown names read as 0 / false and warn once per name.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  float mouseScroll() const { return scroll_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touch i of this frame; a default touch for an index out of range.
  Touch GetTouch(int index) const;
  bool anyKey() const { return held_.any(); }

  CursorLockMode cursorLockState() const { return lockState_; }
  void SetCursorLockState(CursorLockMode mode) { lockState_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  // A press of the left mouse button also acts as finger 0 (desktop play of touch controls).
  void SetMouseActsAsFinger(bool value) { mouseActsAsFinger_ = value; }
  bool mouseActsAsFinger() const { return mouseActsAsFinger_; }

  // ---- feeding (window, scripts, the autoplayer) ----
  void FeedKey(KeyCode key, bool down);
  // The cursor's position. Without a FeedMouseDelta in the same frame the mouse moved by the
  // difference to the last position; the first position only places the cursor.
  void FeedMouseMove(const Vector2& position);
  // The mouse's own motion (a window reports it with every position, and alone while the cursor
  // is locked); when any is fed, the frame's motion is their sum and positions only place.
  void FeedMouseDelta(const Vector2& delta);
  void FeedScroll(float amount);
  void FeedTouch(int fingerId, const Vector2& position, bool down);
  void FeedTouchMove(int fingerId, const Vector2& position);
  void FeedJoystickAxis(int axis, float value);
  // Drops every held key, finger and stick (the window lost focus).
  void ReleaseAll();

  static constexpr int kJoystickAxes = 8;

 private:
  struct PendingTouch {
    int fingerId;
    Vector2 position;
    enum class Kind { Down, Move, Up } kind;
  };
  struct FingerState {
    int fingerId;
    Vector2 position;
    Vector2 lastPosition;
    TouchPhase phase;
    bool endQueued = false;
  };

  static KeyCode MouseKey(int button) { return static_cast<KeyCode>(323 + button); }
  static int Index(KeyCode key);
  void ApplyPending();
  void UpdateAxes(float dt);
  float EntryValue(const InputAxis& a, bool raw) const;
  void WarnUnknown(std::string_view name) const;
  void LoadDefaultBindings();

  World& world_;
  std::vector<InputAxis> axes_;

  std::bitset<kKeyCodeLimit> held_, down_, up_;
  std::vector<std::pair<KeyCode, bool>> pendingKeys_;
  Vector2 mousePosition_{0.0f};
  Vector2 pendingMousePosition_{0.0f};
  Vector2 mouseDelta_{0.0f};
  Vector2 pendingMouseDelta_{0.0f};
  bool pendingMouseMoved_ = false;
  bool pendingMouseDeltaFed_ = false;
  bool mousePositionKnown_ = false;
  float scroll_ = 0.0f;
  float pendingScroll_ = 0.0f;
  std::array<float, kJoystickAxes> joystick_{};
  std::vector<PendingTouch> pendingTouches_;
  std::vector<FingerState> fingers_;
  std::vector<Touch> touches_;
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  bool mouseActsAsFinger_ = false;
  mutable std::vector<std::string> warned_;
};

}  // namespace ghast
