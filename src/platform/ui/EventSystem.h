#pragma once

#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"

namespace ghast {

class SceneObject;

// Routes pointer input to the UI and keeps the current selection. The input layer (and tests)
// feed it pointers through PointerDown/Move/Up, positions in screen pixels with (0, 0) at the
// lower-left corner; each call sends its events at once, before it returns.
//
// A pointer hits the topmost raycast target under it: the graphic of the highest canvas sorting
// order, and within it the one drawn last (later in sibling order, deeper in the hierarchy).
// Graphics under a canvas group that does not block raycasts are passed over. Events go to the
// hit object or its nearest ancestor with a handler of the kind (PointerHandlers.h).
//
// Pointer ids: 0 and up are fingers, forgotten (with an exit for what they hovered) when
// lifted; `kMousePointerId` is the mouse, which keeps hovering after its button is released.
class EventSystem final : public Behaviour {
 public:
  static constexpr int kMousePointerId = -1;
  // Two presses on the same object this close together count as a double click.
  static constexpr double kDoubleClickSeconds = 0.3;

  // The most recently enabled event system still enabled, or null.
  static EventSystem* current();

  // Selected when the event system starts, if nothing is selected by then.
  Ref<SceneObject> firstSelectedGameObject;
  // How far (pixels) a pressed pointer moves before a drag begins.
  int pixelDragThreshold = 10;

  SceneObject* currentSelectedGameObject() const { return currentSelected_.get(); }
  // Sends OnDeselect to the old selection and OnSelect to the new one (null selects nothing).
  // A call made from inside those handlers is refused with a warning.
  void SetSelectedGameObject(SceneObject* selected);
  bool alreadySelecting() const { return selecting_; }

  void PointerDown(int pointerId, const Vector2& position);
  void PointerMove(int pointerId, const Vector2& position);
  void PointerUp(int pointerId, const Vector2& position);
  // Taps all in one: down, then up, at the same point.
  void Tap(const Vector2& position, int pointerId = 0);

  // Every raycast target under the point, topmost first.
  std::vector<RaycastResult> RaycastAll(const Vector2& position) const;
  // Whether the pointer (as of its last event) is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  PointerEventData& DataFor(int pointerId, const Vector2& position);
  SceneObject* HitUnder(PointerEventData& data);
  void HandleEnterAndExit(PointerEventData& data, SceneObject* newEnter);
  void DeselectIfSelectionChanged(SceneObject* pressed);
  void ProcessDrag(PointerEventData& data);

  Ref<SceneObject> currentSelected_;
  bool selecting_ = false;
  std::map<int, PointerEventData> pointers_;
};

}  // namespace ghast
