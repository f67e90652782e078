/*
 * An axis-aligned box stored as centre and half sizes, with conversion to and from corners,
 * overlap tests, growth and transformation. Boxes that only touch count as intersecting, and
 * points on a face as contained.
 */
#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace ghast {

// An axis-aligned box: centre and half sizes.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  // Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and extents (2, 1, 1).
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
  }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const {
    const Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vector3 d = glm::abs(o.center - center);
    const Vector3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // A default box is the point at the origin, so growing one keeps the origin inside; start from a
  // first point instead.
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  // The world box around this local box after `m` (a transform's localToWorldMatrix).
  Bounds Transformed(const Matrix4& m) const {
    const Vector3 c = Vector3(m * Vector4(center, 1.0f));
    const glm::mat3 a(m);
    Vector3 e(0.0f);
    // Absolute columns add up the furthest reach per axis: a quarter turn about z makes extents
    // (2, 1, 1) into (1, 2, 1).
    for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
    return Bounds{c, e};
  }
};

}  // namespace ghast
