#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace ghast {

// The world's one random generator (xoshiro256**, seeded through splitmix64). The same seed
// gives the same sequence on every machine: ranges are mapped without the standard library's
// implementation-defined distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  std::uint64_t NextU64();
  // A whole number in [min, max): the maximum is excluded; min when max <= min.
  int Range(int min, int max);
  // A number in [min, max], both ends included.
  float Range(float min, float max);
  // In [0, 1], both ends included.
  float Value();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();
  Vector2 InsideUnitCircle();

 private:
  // Uniform in [0, bound) without modulo bias.
  std::uint64_t Below(std::uint64_t bound);
  std::uint64_t seed_ = 1;
  std::uint64_t s_[4] = {};
};

}  // namespace ghast
