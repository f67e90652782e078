/*
 * Static shortcuts to the current world's InputSystem. The getters fetch the system again on each
 * use and keep no pointer, so they follow a change of world, and they hold no input state of their
 * own.
 */
#pragma once

#include <string_view>

#include "platform/input/InputSystem.h"

namespace ghast {

// Game code reads input here: the input layer of the current world, made on first use.
// Without a world everything reads as released and zero.
class Input {
 public:
  // May return null, so callers outside this class must check it as the getters below do.
  static InputSystem* System();

  static float GetAxis(std::string_view name) { return System() ? System()->GetAxis(name) : 0.0f; }
  // For keys this skips the smoothing and jumps straight to -1, 0 or 1.
  static float GetAxisRaw(std::string_view name) {
    return System() ? System()->GetAxisRaw(name) : 0.0f;
  }
  static bool GetButton(std::string_view name) { return System() && System()->GetButton(name); }
  static bool GetButtonDown(std::string_view name) {
    return System() && System()->GetButtonDown(name);
  }
  static bool GetButtonUp(std::string_view name) { return System() && System()->GetButtonUp(name); }
  static bool GetKey(KeyCode key) { return System() && System()->GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return System() && System()->GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return System() && System()->GetKeyUp(key); }
  static bool GetMouseButton(int b) { return System() && System()->GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return System() && System()->GetMouseButtonDown(b); }
  static Vector2 mousePosition() { return System() ? System()->mousePosition() : Vector2(0.0f); }
  static int touchCount() { return System() ? System()->touchCount() : 0; }
  // The fallback touch has phase Began, so check touchCount() before trusting the phase.
  static Touch GetTouch(int index) { return System() ? System()->GetTouch(index) : Touch{}; }
};

}  // namespace ghast
