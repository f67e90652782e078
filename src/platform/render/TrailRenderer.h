#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace ghast {

struct TrailPoint {
  Vector3 position{0.0f};
  double time = 0.0;  // game time at which the point was laid
};

// A ribbon behind a moving object. Every frame (render phase, game time) it lays a point at the
// object's position once it has moved `minVertexDistance` from the last one, and drops points
// older than `time` seconds. Colour and width run from the newest point (start) to the oldest
// (end).
class TrailRenderer final : public Renderer {
 public:
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  float minVertexDistance = 0.1f;
  // While false no point is laid; the ones there still age out.
  bool emitting = true;
  // Destroy the object once its trail has gone (after it had points).
  bool autodestruct = false;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first.
  Vector3 GetPosition(int index) const;
  const std::vector<TrailPoint>& points() const { return points_; }
  void Clear() { points_.clear(); }
  // t = 0 at the newest point, 1 at the oldest.
  Color ColorAt(float t) const { return Lerp(startColor, endColor, t); }
  float WidthAt(float t) const;
  // The box around the points, widened by half the widest width.
  Bounds bounds() const override;

  // Called by the render system once a frame.
  void Simulate(double now);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TrailPoint> points_;
  bool hadPoints_ = false;
};

}  // namespace ghast
