/*
 * Turns pointer positions into hover, press, drag, drop, click and selection calls on scene
 * objects. Each pointer id has a record in pointers_ that carries the pressed object, the drag
 * object and the hovered chain from one call to the next. A press, move or release updates that
 * record, raycasts through the active root canvases and calls the handlers before it returns.
 * Those handlers may destroy objects, so targets are kept as Ref and read again after calls.
 * PointerDown has to come before PointerUp for the same id, or the release is ignored.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace ghast {
namespace {

// Enabled event systems, oldest first; `current` is the newest that is still alive.
std::vector<Ref<EventSystem>>& Enabled() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// State shared by one raycast over all root canvases. The depth goes on counting from one canvas
// to the next, so among canvases of equal sorting order the one visited later ends up on top.
struct HitWalk {
  Vector2 point;
  std::vector<RaycastResult>* out;
  int depth = 0;
};

// Depth first in sibling order, which is the order canvases draw in, so the depth of a graphic
// grows with what is drawn over what.
void CollectHits(const Transform& t, int sortingOrder, bool blocks, HitWalk& walk) {
  const SceneObject& o = t.sceneObject();
  if (!o.IsAlive() || !o.activeInHierarchy()) return;
  // Groups and nested canvases are read in a pass of their own, so they affect the graphics of the
  // same object whatever the component order. Both settings are by-value parameters, so a change
  // reaches the children but not the siblings.
  for (const auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
      if (!group->IsActiveAndEnabled()) continue;
      // A group that blocks under a parent group that does not gives false; with
      // ignoreParentGroups set, the same group gives true.
      blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    } else if (const auto* nested = dynamic_cast<const Canvas*>(c.get())) {
      // The root canvas is left out because RaycastAll has already checked it and passed its
      // sorting order in.
      if (&nested->transform() == &t && t.parent() != nullptr && !nested->isRootCanvas()) {
        if (!nested->IsActiveAndEnabled()) return;  // a disabled canvas hides its subtree
        if (nested->overrideSorting) sortingOrder = nested->sortingOrder;
      }
    }
  }
  for (const auto& c : o.components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->IsAlive()) continue;
    // The number is taken before the checks below, so a graphic that is passed over still uses one
    // up and the order of the others is unaffected.
    const int depth = walk.depth++;
    if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget || !blocks) continue;
    if (!graphic->HitTest(walk.point)) continue;
    RaycastResult hit;
    hit.sceneObject = &graphic->sceneObject();
    hit.graphic = graphic;
    hit.screenPosition = walk.point;
    hit.sortingOrder = sortingOrder;
    hit.depth = depth;
    walk.out->push_back(hit);
  }
  for (const Transform* child : t.children()) CollectHits(*child, sortingOrder, blocks, walk);
}

// The nearest object that holds both `a` and `b` (themselves included), or null.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  // Walks up from `a` and compares each ancestor with the whole chain of `b`, so the first match
  // is the nearest. Two siblings give their parent; if `b` lies under `a`, the result is `a`
  // itself.
  for (Transform* x = &a->transform(); x; x = x->parent())
    for (Transform* y = &b->transform(); y; y = y->parent())
      if (x == y) return &x->sceneObject();
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& systems = Enabled();
  for (auto it = systems.rbegin(); it != systems.rend(); ++it)
    if (EventSystem* s = it->get()) return s;
  return nullptr;
}

void EventSystem::OnEnable() {
  auto& systems = Enabled();
  // Removing its own entry first prevents duplicates and moves a system that is enabled again to
  // the end, where current() looks first.
  std::erase_if(systems, [&](const Ref<EventSystem>& r) { return !r || r.get() == this; });
  systems.push_back(this);
  // Whatever the pointers were doing before it was turned off is over; nothing is sent for it.
  // (Cleared here rather than when disabled, since a handler may disable it mid-dispatch.)
  pointers_.clear();
}

void EventSystem::OnDisable() {
  std::erase_if(Enabled(), [&](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::Start() {
  if (!currentSelected_ && firstSelectedGameObject)
    SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
  if (selecting_) {
    Log::EngineWarning(
        "EventSystem: selection changed from inside OnSelect or OnDeselect; "
        "the change was refused");
    return;
  }
  if (currentSelected_.get() == selected) return;
  selecting_ = true;
  BaseEventData data{Ref<EventSystem>(this)};
  SceneObject* previous = currentSelected_.get();
  ExecuteEvents::Execute<IDeselectHandler>(previous,
                                           [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // Stored between the two calls, so OnDeselect handlers still see the old object as the selection
  // and OnSelect handlers see the new one.
  currentSelected_ = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& position) const {
  std::vector<RaycastResult> hits;
  HitWalk walk{position, &hits};
  for (Canvas* canvas : world().FindObjectsOfType<Canvas>()) {
    if (!canvas->IsActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    canvas->Refresh();
    CollectHits(canvas->transform(), canvas->sortingOrder, true, walk);
  }
  // Sorting order outranks depth: a graphic with order 1 and depth 0 comes before one with order 0
  // and depth 9.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // False for a pointer without a record, such as a finger that has been lifted.
  return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

PointerEventData& EventSystem::DataFor(int pointerId, const Vector2& position) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) {
    it = pointers_.emplace(pointerId, PointerEventData(Ref<EventSystem>(this), pointerId)).first;
    // A new pointer starts at its first position, so its first delta is zero.
    it->second.position = position;
  }
  PointerEventData& data = it->second;
  // Taken before the position is overwritten: going from (10, 10) to (13, 10) gives (3, 0).
  data.delta = position - data.position;
  data.position = position;
  return data;
}

SceneObject* EventSystem::HitUnder(PointerEventData& data) {
  const std::vector<RaycastResult> hits = RaycastAll(data.position);
  // An empty result replaces the old one when nothing is hit, so IsPointerOverGameObject does not
  // report a stale target.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  return data.pointerCurrentRaycast.sceneObject.get();
}

// Exits run from the old object up to the common ancestor, then enters run from the new object up
// to it; the ancestor itself hears nothing. Moving from A to its sibling B under P exits A and
// enters B, while P stays hovered.
void EventSystem::HandleEnterAndExit(PointerEventData& data, SceneObject* newEnter) {
  if (newEnter && !newEnter->IsAlive()) newEnter = nullptr;
  SceneObject* oldEnter = data.pointerEnter.get();
  // Handlers may destroy or move what they are told about, so the chains are read first and
  // every object is resolved again just before its call.
  auto chain = [](SceneObject* from, SceneObject* stopAt) {
    std::vector<Ref<SceneObject>> out;
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
      if (&t->sceneObject() == stopAt) break;
      out.push_back(&t->sceneObject());
    }
    return out;
  };
  auto sendExit = [&](const Ref<SceneObject>& o) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  };
  // Without both ends there is no common ancestor, so everything in the hovered list gets an exit.
  // This also covers an old object that was destroyed: its surviving ancestors are still listed,
  // and they are entered again if the new object lies under them. The list is moved out first, so
  // that a handler changing the record cannot disturb the loop.
  if (!newEnter || !oldEnter) {
    const auto hovered = std::move(data.hovered);
    data.hovered.clear();
    data.pointerEnter = nullptr;
    for (const Ref<SceneObject>& h : hovered) sendExit(h);
    if (!newEnter || !newEnter->IsAlive()) return;
    oldEnter = nullptr;
  }
  if (oldEnter == newEnter) return;
  SceneObject* common = CommonRoot(oldEnter, newEnter);
  const auto leaving = chain(oldEnter, common);
  const auto entering = chain(newEnter, common);
  data.pointerEnter = newEnter;
  for (const Ref<SceneObject>& o : leaving) {
    // Taken off the list before the exit is sent, so the handler no longer finds the object among
    // the hovered ones.
    std::erase_if(data.hovered, [&](const Ref<SceneObject>& r) { return !r || r == o; });
    sendExit(o);
  }
  for (const Ref<SceneObject>& o : entering) {
    if (!o) continue;
    data.hovered.push_back(o);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        o.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::DeselectIfSelectionChanged(SceneObject* pressed) {
  // Pressing a child of the selected object keeps the selection, since the nearest select handler
  // is the same object. Pressing elsewhere, or on nothing, clears it; the pressed object is not
  // selected here.
  SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
  if (selectable != currentSelected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
  if (!IsActiveAndEnabled()) return;
  PointerEventData& data = DataFor(pointerId, position);
  // Held as a Ref because the hover, deselect and down handlers below may destroy the object;
  // `over` is read from it again after each of them.
  const Ref<SceneObject> hit = HitUnder(data);
  HandleEnterAndExit(data, hit.get());
  SceneObject* over = hit.get();

  data.pressed = true;
  data.eligibleForClick = true;
  // Down handlers should not see the jump from the last known position as movement.
  data.delta = Vector2(0.0f);
  data.dragging = false;
  // Set on each press ahead of the handlers, so one that turns it off does so for that press
  // alone.
  data.useDragThreshold = true;
  data.pressPosition = position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(over);
  over = hit.get();

  // The press goes to the nearest down handler; an object that only takes clicks still counts
  // as pressed, so that its click can follow.
  SceneObject* pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  over = hit.get();
  if (!pressedObject || !pressedObject->IsAlive())
    pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const double now = world().time().unscaledTime();
  // Each gap is measured from the previous press: a mouse pressing the same object at 10.0, 10.2
  // and 10.4 seconds counts 1, 2 and 3. Another object or a longer gap starts again at 1.
  if (pressedObject && pressedObject == data.lastPress.get() &&
      now - data.clickTime < kDoubleClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressedObject;
  data.rawPointerPress = over;
  // Unlike pointerPress, this is not cleared on release, because the next press compares against
  // it.
  data.lastPress = pressedObject;
  // Looked up apart from the press target, so a button inside a draggable list can take the press
  // while the list takes the drag.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.get(),
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.get();
  if (!data.pressed || !drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths are compared. With a threshold of 10, a move of (6, 7) gives 85, below 100,
    // and waits; (6, 8) gives 100 and starts the drag.
    if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Stays set until the release, so moving back within the threshold does not interrupt the
    // drag.
    data.dragging = true;
  }
  // A drag taken by another object than the pressed one ends that press without a click (a
  // list entry dragged to scroll its list is not clicked).
  if (SceneObject* press = data.pointerPress.get(); press && press != data.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    // With this empty, PointerUp cannot send a second OnPointerUp to the same object.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(),
                                       [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
  if (!IsActiveAndEnabled()) return;
  PointerEventData& data = DataFor(pointerId, position);
  HandleEnterAndExit(data, HitUnder(data));
  ProcessDrag(data);
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
  if (!IsActiveAndEnabled()) return;
  auto it = pointers_.find(pointerId);
  // Drops a release that has no press on record, for example when the system was enabled again in
  // between and its records were cleared.
  if (it == pointers_.end() || !it->second.pressed) return;
  PointerEventData& data = DataFor(pointerId, position);
  // The release may arrive at a new position with no move before it, so the last stretch is still
  // handled as a drag before anything ends.
  if (data.IsPointerMoving()) ProcessDrag(data);
  const Ref<SceneObject> hit = HitUnder(data);

  SceneObject* press = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(press,
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Comparing click handlers rather than raw hits lets a press on a button and a release on its
  // label count as a click, since both lead to the button.
  SceneObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.get());
  press = data.pointerPress.get();  // the up handler may have destroyed it
  // The click is tried before the drop: an object that is both pressed and dragged, then released
  // over itself, is clicked and no OnDrop is sent.
  if (press && press == clickTarget && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(
        press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  else if (data.dragging && data.pointerDrag)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.get(),
                                                  [&](IDropHandler& h) { h.OnDrop(data); });

  data.pressed = false;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // OnEndDrag follows the drop. Its handlers still find `dragging` and `pointerDrag` set, while
  // the press fields are already empty.
  if (data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(),
                                            [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;

  // What ignored the pointer while another object held the press hears about it now.
  if (hit.get() != data.pointerEnter.get()) HandleEnterAndExit(data, hit.get());
  if (pointerId != kMousePointerId) {
    HandleEnterAndExit(data, nullptr);  // a lifted finger hovers nothing
    // `data` refers to this map entry, so nothing may use it after the erase.
    pointers_.erase(pointerId);
  }
}

void EventSystem::Tap(const Vector2& position, int pointerId) {
  PointerDown(pointerId, position);
  PointerUp(pointerId, position);
}

GHAST_REGISTER_COMPONENT(EventSystem) {
  type.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
  type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace ghast
