/*
 * Lays, ages and measures the points of a trail, oldest first in points_. Simulate changes the
 * list once a frame from the RenderSystem, and bounds() is computed from it on request.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"
#include "platform/render/RenderSystem.h"

namespace ghast {

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0.0f);
  return points_[static_cast<std::size_t>(index)].position;
}

float TrailRenderer::WidthAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return startWidth + (endWidth - startWidth) * t;
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Renderer::bounds();
  Bounds b{points_.front().position, Vector3(0.0f)};
  for (const TrailPoint& p : points_) b.Encapsulate(p.position);
  // Points mark the ribbon's middle, so half the larger width is added on each axis: widths 1 and
  // 3 add 1.5.
  b.extents += Vector3(std::max(startWidth, endWidth) * 0.5f);
  return b;
}

void TrailRenderer::Simulate(double now) {
  // Here p.time is when the point was laid and time is how long it may live. Expiry runs first, so
  // a resting object whose last point expires lays a new one at once.
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time >= time; });
  if (emitting) {
    const Vector3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
      points_.push_back(TrailPoint{here, now});
      hadPoints_ = true;
    }
  }
  // While emitting, an empty list has just been refilled, so this can fire only with emitting off.
  // hadPoints_ spares a trail that has not started yet.
  if (autodestruct && hadPoints_ && points_.empty()) world().Destroy(&sceneObject());
}

void TrailRenderer::OnEnable() {
  // The base call lists it as a renderer to draw, the next line as a trail to simulate.
  Renderer::OnEnable();
  world().GetOrAddSystem<RenderSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  Clear();
  if (auto* system = world().GetSystem<RenderSystem>()) system->Remove(*this);
}

GHAST_REGISTER_COMPONENT(TrailRenderer) {
  type.Base<Renderer>();
  type.Field("time", &TrailRenderer::time);
  type.Field("startWidth", &TrailRenderer::startWidth);
  type.Field("endWidth", &TrailRenderer::endWidth);
  type.Field("startColor", &TrailRenderer::startColor);
  type.Field("endColor", &TrailRenderer::endColor);
  type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  type.Field("emitting", &TrailRenderer::emitting);
  type.Field("autodestruct", &TrailRenderer::autodestruct);
  type.Method("Clear", &TrailRenderer::Clear);
}

}  // namespace ghast
