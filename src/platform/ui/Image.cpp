/*
 * Works out which part of its rectangle a picture covers, can size that rectangle to the sprite,
 * and registers the image settings by name.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/reflection/Registration.h"
#include "platform/ui/RectTransform.h"

namespace ghast {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // With both anchors at one point the parent's size adds nothing, so sizeDelta is the whole size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite->size();
}

Rect Image::DrawnRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return Rect{};
  const Rect r = rt->rect();
  // Sliced and tiled images cover the full rectangle even with preserveAspect set.
  const bool keepsAspect = type == ImageType::Simple || type == ImageType::Filled;
  // Empty sprites and rectangles return here, which keeps zero out of the divisions below.
  if (!preserveAspect || !keepsAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 ||
      r.width <= 0.0f || r.height <= 0.0f)
    return r;
  const float spriteAspect = static_cast<float>(sprite->width()) / sprite->height();
  const float rectAspect = r.width / r.height;
  Vector2 size = r.size();
  // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so it keeps the width
  // and gets height 50, leaving 25 above and below. A 100 by 200 sprite gets width 50 instead.
  if (spriteAspect > rectAspect)
    size.y = r.width / spriteAspect;
  else
    size.x = r.height * spriteAspect;
  const Vector2 min = r.center() - size * 0.5f;
  return Rect{min.x, min.y, size.x, size.y};
}

GHAST_REGISTER_ENUM(ImageType, {{"Simple", ImageType::Simple},
                                {"Sliced", ImageType::Sliced},
                                {"Tiled", ImageType::Tiled},
                                {"Filled", ImageType::Filled}});
GHAST_REGISTER_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                                 {"Vertical", FillMethod::Vertical},
                                 {"Radial90", FillMethod::Radial90},
                                 {"Radial180", FillMethod::Radial180},
                                 {"Radial360", FillMethod::Radial360}});

GHAST_REGISTER_COMPONENT(Image) {
  // The Graphic fields are listed one by one, so a new one needs its own line here.
  type.Field("color", &Graphic::color);
  type.Field("raycastTarget", &Graphic::raycastTarget);
  type.Field("sprite", &Image::sprite);
  type.Field("type", &Image::type);
  type.Field("fillMethod", &Image::fillMethod);
  type.Field("fillOrigin", &Image::fillOrigin);
  type.Field("fillClockwise", &Image::fillClockwise);
  // Registered through the setter, so values set by name are clamped too.
  type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  type.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace ghast
