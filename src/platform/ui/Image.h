#pragma once

#include "platform/core/Rect.h"
#include "platform/reflection/AssetRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ghast {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture (or a plain tinted rectangle when there is no sprite) filling its rectangle.
// Filled images show `fillAmount` of it: health bars, countdown rings.
class Image : public Graphic {
 public:
  // A PNG inside content/ ("ui/button.png"); none: a plain tinted rectangle.
  AssetRef<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Where the fill starts: for Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial
  // fills count the corners or edges from the bottom, counter-clockwise.
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Simple and filled images keep the sprite's aspect, centred in the rectangle.
  bool preserveAspect = false;

  // 0 to 1; values outside are clamped when set.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
  void SetNativeSize();
  // The part of the element's rectangle (in its own space) that the picture covers.
  Rect DrawnRect() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace ghast
