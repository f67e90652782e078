#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ghast {

class Canvas;
class RectTransform;

// Something a canvas draws: an image or a text. Its rectangle is the RectTransform on the same
// object. Graphics with `raycastTarget` are what taps land on (docs/ui.md has the rules).
class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object, or null when the graphic is not in a canvas.
  Canvas* canvas() const;

  // A second colour that multiplies `color` when drawn. Button tints and toggle check marks
  // write it, so they never overwrite the colour that game code sets.
  Color canvasTint() const { return canvasTint_; }
  void SetCanvasTint(const Color& tint) { canvasTint_ = tint; }

  // What the renderer draws: color times the tint, the alpha times the canvas groups above.
  Color DrawColor() const;

  // Whether a tap at this screen point lands on the graphic; the rectangle by default.
  virtual bool HitTest(const Vector2& screenPoint) const;

 private:
  Color canvasTint_;
};

}  // namespace ghast
