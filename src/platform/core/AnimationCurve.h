#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace ghast {

// One key of an AnimationCurve: a value at a time, with the slopes (value per second) that the
// curve has when it arrives at the key (in) and when it leaves it (out). Flat by default.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
      : time(t), value(v), inTangent(in), outTangent(out) {}
  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through keys, evaluated piecewise as a cubic Hermite spline: between two keys it
// leaves the first with its out tangent and reaches the second with its in tangent. Before the
// first key and after the last it holds their values. An infinite tangent makes the segment a
// step (it holds the left key's value). A plain value: copy it freely.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; kept sorted by time (keys at the same time keep their given order).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float time) const;

  // Adds a key with flat tangents; returns its index, or -1 when a key already sits at that
  // time (the curve is left unchanged).
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  void RemoveKey(std::size_t index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  std::size_t keyCount() const { return keys_.size(); }
  const Keyframe& operator[](std::size_t index) const { return keys_[index]; }
  // The time of the last key (the length of one cycle for curves that are played in a loop);
  // 0 for a curve without keys.
  float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace ghast
