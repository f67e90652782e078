#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace ghast {

// Whether an `obstacleMask` collider stands between a zombie at `from` and what lies `distance`
// away along `direction` (both measured between their positions, that is their feet). The line
// is traced a metre above the ground at both ends: traced at the feet it would graze the floor,
// which the zombie stands a little above (on its navigation mesh) while the player stands on it,
// and would see the floor as cover. Trigger volumes are no cover.
inline bool LineOfSightBlocked(const Vector3& from, const Vector3& direction, float distance,
                               std::uint32_t obstacleMask) {
  constexpr float kLineHeight = 1.0f;
  return Physics::Raycast(from + axes::kUp * kLineHeight, direction, distance, obstacleMask,
                          QueryTriggerInteraction::Ignore);
}

// Where `target` lies from a zombie at `origin` facing `forward`: its direction and distance,
// and whether it is inside the zombie's view cone of `angle` degrees (half on each side).
struct SeenFrom {
  Vector3 direction{0.0f};
  float distance = 0.0f;
  bool inCone = false;
};

inline SeenFrom Look(const Vector3& origin, const Vector3& forward, const Vector3& target,
                     float angle) {
  SeenFrom seen;
  const Vector3 offset = target - origin;
  seen.distance = glm::length(offset);
  if (seen.distance > 0.0f) seen.direction = offset / seen.distance;
  seen.inCone = AngleBetween(forward, seen.direction) < angle * 0.5f;
  return seen;
}

}  // namespace ghast
