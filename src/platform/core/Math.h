#pragma once

#include <limits>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ghast {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Axes of the game's space: +X right, +Y up, +Z forward. Euler angles are degrees and apply
// Z first, then X, then Y (roll, pitch, yaw), each in [0, 360) when read back.
namespace axes {
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
}  // namespace axes

Quaternion QuaternionFromEuler(const Vector3& degrees);
Vector3 EulerFromQuaternion(const Quaternion& rotation);
// A rotation whose forward is `forward` and whose up leans towards `up`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = axes::kUp);
// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two directions.
float AngleBetween(const Vector3& a, const Vector3& b);
// Wraps an angle into [0, 360).
float Repeat360(float degrees);
// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
// Follows `target` like a critically damped spring: `smoothTime` is roughly the time it takes
// to get there, `velocity` is the speed kept between calls (one per smoothed value), at most
// `maxSpeed`. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace ghast
