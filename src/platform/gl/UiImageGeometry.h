#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/ui/Image.h"

namespace ghast {

// One corner of a UI triangle: a point in the element's own space and where it samples the
// sprite (0..1 over the whole picture).
struct UiVertex {
  Vector2 position{0.0f};
  Vector2 uv{0.0f};
};

// What an Image looks like, without the scene: enough to build its triangles.
struct UiImageShape {
  Rect rect;  // the drawn rectangle, in the element's space
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  Vector2 spriteSize{0.0f};  // pixels; zero without a sprite
  Vector4 border{0.0f};      // left, bottom, right, top, in sprite pixels
  float pixelsPerUnit = 100.0f;

  static UiImageShape Of(const Image& image);
};

// Turns an image into triangles (three vertices each). Called by the UI drawer every frame for
// every visible image; a filled image of amount 0 gives nothing.
//
// Filled images cut the picture in its own 0..1 square, so a radial fill sweeps equal angles of
// the picture whatever the rectangle's aspect, and the area drawn is `fillAmount` of the whole.
class UiImageGeometry {
 public:
  static void Build(const UiImageShape& shape, std::vector<UiVertex>& out);

 private:
  static void AddQuad(const Rect& rect, const Vector2& uvMin, const Vector2& uvMax,
                      std::vector<UiVertex>& out);
  static void BuildSliced(const UiImageShape& shape, std::vector<UiVertex>& out);
  static void BuildFilled(const UiImageShape& shape, std::vector<UiVertex>& out);
  static void BuildRadial(const UiImageShape& shape, std::vector<UiVertex>& out);
};

}  // namespace ghast
