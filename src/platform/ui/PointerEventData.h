#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ghast {

class EventSystem;
class Graphic;

enum class PointerButton { Left, Right, Middle };

// One graphic under a screen point, as the event system's hit test found it.
struct RaycastResult {
  Ref<SceneObject> sceneObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition{0.0f};
  int sortingOrder = 0;
  // Draw order inside the canvases: higher is drawn later, on top.
  int depth = 0;

  bool isValid() const { return static_cast<bool>(sceneObject); }
};

// What every UI event carries: the event system that sent it.
class BaseEventData {
 public:
  explicit BaseEventData(Ref<EventSystem> system) : eventSystem(system) {}
  virtual ~BaseEventData() = default;

  Ref<EventSystem> eventSystem;
  // A handler that took the event for itself (it goes on to the other handlers all the same).
  bool used = false;
  void Use() { used = true; }
};

// The state of one pointer (a finger, or the mouse) as its events go out. The same record lives
// from a finger's down to its up (the mouse keeps one for good), so handlers may compare it
// between calls; they must not keep it.
class PointerEventData : public BaseEventData {
 public:
  PointerEventData(Ref<EventSystem> system, int id) : BaseEventData(system), pointerId(id) {}

  int pointerId;
  PointerButton button = PointerButton::Left;
  // Screen pixels, (0, 0) at the lower-left corner.
  Vector2 position{0.0f};
  // Movement since the previous event of this pointer.
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};

  // The object under the pointer, and every object it entered (that object and its ancestors).
  Ref<SceneObject> pointerEnter;
  std::vector<Ref<SceneObject>> hovered;
  // The object that took the press (the nearest down or click handler), and what was hit.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> lastPress;
  // The object that takes drags for this press (the nearest drag handler).
  Ref<SceneObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool pressed = false;
  bool eligibleForClick = false;
  bool dragging = false;
  // Drags start once the pointer moved the event system's threshold from the press; a handler
  // that wants every movement (a slider) clears this when the drag may begin.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace ghast
