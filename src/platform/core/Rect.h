#pragma once

#include "platform/core/Math.h"

namespace ghast {

// An axis-aligned rectangle: its lower-left corner and its size (UI rectangles, viewports).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect FromMinMax(const Vector2& min, const Vector2& max) {
    return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
  }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a tap exactly on the border of a button still hits it.
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ghast
