#pragma once

#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace ghast::testing {

// A 1280 x 720 screen with one overlay canvas (one canvas unit per pixel) and an event system.
// Elements are placed by their screen rectangle, which keeps the tests readable.
class UiFixture {
 public:
  UiFixture() {
    SceneObject& es = tw->CreateObject("EventSystem");
    events = es.AddComponent<EventSystem>();
    canvas = &MakeCanvas("Canvas", 0);
  }

  Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    SceneObject& o = tw->CreateObject(name);
    o.AddComponent<RectTransform>();
    Canvas* c = o.AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return *c;
  }

  // An element with its lower-left corner at `x, y` (relative to the lower-left corner of the
  // parent's rectangle) and the given size.
  SceneObject& MakeRect(const std::string& name, Transform& parent, float x, float y, float w,
                        float h) {
    SceneObject& o = tw->CreateObject(name, &parent);
    RectTransform* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vector2(0.0f);
    rt->pivot = Vector2(0.0f);
    rt->sizeDelta = Vector2(w, h);
    rt->SetAnchoredPosition({x, y});
    return o;
  }
  SceneObject& MakeRect(const std::string& name, float x, float y, float w, float h) {
    return MakeRect(name, canvas->transform(), x, y, w, h);
  }

  Button& MakeButton(const std::string& name, Transform& parent, float x, float y, float w, float h,
                     int* clicks) {
    SceneObject& o = MakeRect(name, parent, x, y, w, h);
    o.AddComponent<Image>();
    Button* b = o.AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return *b;
  }
  Button& MakeButton(const std::string& name, float x, float y, float w, float h, int* clicks) {
    return MakeButton(name, canvas->transform(), x, y, w, h, clicks);
  }

  TestWorld tw;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace ghast::testing
