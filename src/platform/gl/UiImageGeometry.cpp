/*
 * Builds the triangles of a UI image from a UiImageShape, a snapshot that Of takes so that the
 * geometry needs no scene. Build picks the path by image type: one stretched quad, a repeated
 * quad, a nine-cell grid, or a cut for partial fills, which is either a smaller quad or a fan.
 * Triangles are appended to the caller's vector, which is not cleared here, so several images can
 * share one list. Positions and texture coordinates come from the same fractions of the rectangle
 * in fills, which keeps the picture in place as the amount changes.
 */
#include "platform/gl/UiImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ghast {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `centre` (inside or on the unit square) at `angle` leaves the square.
Vector2 SquareExit(const Vector2& centre, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  // The nearest side hit wins: from (0.5, 0.5) at angle 0, t is 0.5 and the exit is (1, 0.5).
  // Directions below 1e-6 count as parallel to a side. Without that, an angle rounded just below 0
  // at the corner (0, 0) would hit the bottom at t = 0 and collapse the triangle.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
  Vector2 p = centre + d * t;
  return glm::clamp(p, Vector2(0.0f), Vector2(1.0f));
}

}  // namespace

UiImageShape UiImageShape::Of(const Image& image) {
  UiImageShape s;
  s.rect = image.DrawnRect();
  s.type = image.type;
  s.fillMethod = image.fillMethod;
  s.fillOrigin = image.fillOrigin;
  s.fillClockwise = image.fillClockwise;
  s.fillAmount = image.fillAmount();
  // Without a valid sprite the size stays zero, which makes Build draw sliced and tiled images as
  // one plain quad.
  if (image.sprite && image.sprite->valid()) {
    s.spriteSize = image.sprite->size();
    s.border = image.sprite->border;
    s.pixelsPerUnit = image.sprite->pixelsPerUnit;
  }
  return s;
}

void UiImageGeometry::Build(const UiImageShape& shape, std::vector<UiVertex>& out) {
  if (shape.rect.width <= 0.0f || shape.rect.height <= 0.0f) return;
  switch (shape.type) {
    case ImageType::Filled:
      BuildFilled(shape, out);
      return;
    case ImageType::Sliced:
      // With no border there is nothing to hold at a fixed size, so the plain quad below does the
      // job.
      if (shape.spriteSize.x > 0.0f && shape.border != Vector4(0.0f)) {
        BuildSliced(shape, out);
        return;
      }
      break;
    case ImageType::Tiled:
      if (shape.spriteSize.x > 0.0f && shape.spriteSize.y > 0.0f) {
        // The texture repeats; one tile is the sprite at its size in canvas units.
        const Vector2 tile = shape.spriteSize * (100.0f / std::max(shape.pixelsPerUnit, 1e-3f));
        AddQuad(shape.rect, Vector2(0.0f), shape.rect.size() / tile, out);
        return;
      }
      break;
    case ImageType::Simple:
      break;
  }
  AddQuad(shape.rect, Vector2(0.0f), Vector2(1.0f), out);
}

void UiImageGeometry::AddQuad(const Rect& r, const Vector2& uvMin, const Vector2& uvMax,
                              std::vector<UiVertex>& out) {
  const UiVertex a{r.min(), uvMin};
  const UiVertex b{{r.x + r.width, r.y}, {uvMax.x, uvMin.y}};
  const UiVertex c{r.max(), uvMax};
  const UiVertex d{{r.x, r.y + r.height}, {uvMin.x, uvMax.y}};
  // Both triangles share the diagonal a-c and run counter-clockwise with y up, like the fans in
  // BuildRadial.
  out.insert(out.end(), {a, b, c, a, c, d});
}

void UiImageGeometry::BuildSliced(const UiImageShape& shape, std::vector<UiVertex>& out) {
  const Rect& r = shape.rect;
  const float unitsPerPixel = 100.0f / std::max(shape.pixelsPerUnit, 1e-3f);
  Vector2 lo(shape.border.x, shape.border.y), hi(shape.border.z, shape.border.w);
  lo *= unitsPerPixel;
  hi *= unitsPerPixel;
  // A rectangle smaller than its corners shrinks them evenly instead of turning them inside out.
  for (int axis = 0; axis < 2; ++axis) {
    const float span = axis == 0 ? r.width : r.height;
    const float sum = lo[axis] + hi[axis];
    // Borders of 30 and 10 on a span of 20 are halved to 15 and 5, leaving no middle. Each axis
    // shrinks on its own.
    if (sum > span && sum > 0.0f) {
      lo[axis] *= span / sum;
      hi[axis] *= span / sum;
    }
  }
  const std::array<float, 4> xs{r.x, r.x + lo.x, r.x + r.width - hi.x, r.x + r.width};
  const std::array<float, 4> ys{r.y, r.y + lo.y, r.y + r.height - hi.y, r.y + r.height};
  // Texture cuts use the unshrunk border in sprite pixels, so a shrunk corner still shows its
  // whole picture.
  const std::array<float, 4> us{0.0f, shape.border.x / shape.spriteSize.x,
                                1.0f - shape.border.z / shape.spriteSize.x, 1.0f};
  const std::array<float, 4> vs{0.0f, shape.border.y / shape.spriteSize.y,
                                1.0f - shape.border.w / shape.spriteSize.y, 1.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // A zero border or a middle squeezed away leaves a cell without area, which is skipped.
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      AddQuad(cell, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, out);
    }
  }
}

void UiImageGeometry::BuildFilled(const UiImageShape& shape, std::vector<UiVertex>& out) {
  const float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const Rect& r = shape.rect;
  if (shape.fillMethod == FillMethod::Horizontal || shape.fillMethod == FillMethod::Vertical) {
    const int axis = shape.fillMethod == FillMethod::Horizontal ? 0 : 1;
    // The same fractions cut the rectangle and the picture, so nothing is squashed. Amount 0.25
    // with origin 1 on a width of 200 draws x from 150 to 200 with u from 0.75 to 1. An origin
    // other than 1 fills from the left or the bottom.
    Vector2 uvMin(0.0f), uvMax(1.0f);
    if (shape.fillOrigin == 1)
      uvMin[axis] = 1.0f - amount;  // from the right or the top
    else
      uvMax[axis] = amount;
    const Rect part = Rect::FromMinMax(r.min() + uvMin * r.size(), r.min() + uvMax * r.size());
    AddQuad(part, uvMin, uvMax, out);
    return;
  }
  BuildRadial(shape, out);
}

void UiImageGeometry::BuildRadial(const UiImageShape& shape, std::vector<UiVertex>& out) {
  const float amount = std::clamp(shape.fillAmount, 0.0f, 1.0f);
  // Wraps an origin outside 0..3 into the tables, negatives too: -1 becomes 3.
  const int origin = ((shape.fillOrigin % 4) + 4) % 4;
  // Angles grow counter-clockwise, so a clockwise fill sweeps by a negative angle.
  const float sign = shape.fillClockwise ? -1.0f : 1.0f;
  Vector2 centre(0.5f);
  float start = 0.0f, sweep = 0.0f;
  switch (shape.fillMethod) {
    case FillMethod::Radial90: {
      // Origins: lower left, upper left, upper right, lower right; the sweep opens inwards.
      static constexpr std::array<Vector2, 4> kCorners{Vector2(0, 0), Vector2(0, 1), Vector2(1, 1),
                                                       Vector2(1, 0)};
      static constexpr std::array<float, 4> kInward{45.0f, -45.0f, -135.0f, 135.0f};
      centre = kCorners[origin];
      // Starts half a quarter turn before the inward diagonal: clockwise from the lower left runs
      // from 90 degrees down to 0.
      start = glm::radians(kInward[origin]) - sign * kPi * 0.25f;
      sweep = sign * kPi * 0.5f * amount;
      break;
    }
    case FillMethod::Radial180: {
      // Origins: bottom, left, top, right edge; the sweep covers the inner half.
      static constexpr std::array<Vector2, 4> kEdges{Vector2(0.5f, 0), Vector2(0, 0.5f),
                                                     Vector2(0.5f, 1), Vector2(1, 0.5f)};
      static constexpr std::array<float, 4> kInward{90.0f, 0.0f, -90.0f, 180.0f};
      centre = kEdges[origin];
      // Clockwise from the bottom edge runs from 180 degrees down to 0.
      start = glm::radians(kInward[origin]) - sign * kPi * 0.5f;
      sweep = sign * kPi * amount;
      break;
    }
    default: {
      // Origins: bottom, right, top, left.
      static constexpr std::array<float, 4> kStart{-90.0f, 0.0f, 90.0f, 180.0f};
      start = glm::radians(kStart[origin]);
      sweep = sign * 2.0f * kPi * amount;
      break;
    }
  }
  // The fan's rim follows the square's edges, so every corner the sweep passes is a point.
  std::vector<float> angles{start};
  const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  std::vector<float> corners;
  for (const Vector2& c : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
    const Vector2 d = c - centre;
    // For Radial90 the centre is itself a corner and has no direction from there.
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x);
    // atan2 answers within half a turn of 0, while a sweep may reach from -90 to -450 degrees.
    // Whole turns are added to find the corner inside the sweep: 45 becomes -315. Corners at
    // either end are left out, as they would add triangles without area.
    for (float k = -2.0f; k <= 2.0f; k += 1.0f) {
      const float candidate = a + k * 2.0f * kPi;
      if (candidate > lo + 1e-5f && candidate < hi - 1e-5f) corners.push_back(candidate);
    }
  }
  std::sort(corners.begin(), corners.end());
  // Points must follow the sweep from start to end, so a clockwise fill needs them descending. A
  // clockwise quarter from the bottom gives -90, -135, -180: two triangles.
  if (sweep < 0.0f) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(start + sweep);

  const Rect& r = shape.rect;
  // A point of the unit square serves as texture coordinate and, scaled by the rectangle, as
  // position.
  auto vertex = [&](const Vector2& uv) { return UiVertex{r.min() + uv * r.size(), uv}; };
  const UiVertex c = vertex(centre);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const UiVertex a = vertex(SquareExit(centre, angles[i]));
    const UiVertex b = vertex(SquareExit(centre, angles[i + 1]));
    // Counter-clockwise triangles whichever way the fill runs.
    if (sweep >= 0.0f)
      out.insert(out.end(), {c, a, b});
    else
      out.insert(out.end(), {c, b, a});
  }
}

}  // namespace ghast
