/*
 * Converts between Euler angles and quaternions, measures angles, and steps values towards a
 * target. The functions keep no state; SmoothDamp's speed lives with the caller. Inputs to asin
 * and acos are limited first, since rounding can push them just past 1 and give NaN.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace ghast {

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, axes::kRight);
  const Quaternion qy = glm::angleAxis(r.y, axes::kUp);
  const Quaternion qz = glm::angleAxis(r.z, axes::kForward);
  // EulerFromQuaternion unpacks this exact product, so changing the order means changing both.
  return qy * qx * qz;
}

Vector3 EulerFromQuaternion(const Quaternion& rotation) {
  // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
  // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column; glm stores columns).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // The cutoff lies about 0.26 degrees from vertical; closer in, cos x is too small for both atan2
  // calls to be reliable.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: roll and yaw share one axis; put it all in yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
    // Pitch 90, yaw 30, roll 10 reads back as yaw 20, roll 0: the same rotation.
    z = 0.0f;
  }
  return Vector3(Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)),
                 Repeat360(glm::degrees(z)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
  Vector3 f = forward / len;
  Vector3 u = up;
  // An up parallel to forward leaves the roll undefined, so another axis stands in.
  if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f)
    u = std::abs(f.y) < 0.9f ? axes::kUp : axes::kForward;
  return glm::quatLookAtLH(f, u);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float AngleBetween(const Vector3& a, const Vector3& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)));
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 after the addition.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  // a may exceed b: InverseLerp(10, 0, 2.5) gives 0.75.
  return Clamp01((v - a) / (b - a));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  // The spring's exact decay exp(-omega dt), by its Pade approximation.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // With smoothTime 0.2 and deltaTime 0.1, x is 1 and decay about 0.368; from 0 at rest towards 10
  // the call returns about 2.6.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = reachable + (change + temp) * decay;
  // Passing the target snaps to it and clears the speed, which would otherwise carry the next call
  // beyond it.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace ghast
