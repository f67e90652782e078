#pragma once

#include <cstdint>
#include <string_view>

namespace ghast {

// The 32-bit hash animators use for state names, paths ("Layer.State") and tags (FNV-1a).
constexpr std::int32_t AnimatorHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

// What a layer plays, as a value: safe to keep, it never points into the animator. A layer
// that plays nothing (no controller, no next state) reads as all zeros and matches no name.
struct AnimatorStateInfo {
  std::int32_t shortNameHash = 0;
  std::int32_t fullPathHash = 0;
  std::int32_t tagHash = 0;
  // 0 at the state's start, 1 at the end of its first loop; keeps growing while it loops (2.5
  // is the third loop, halfway), and past 1 while a clip that does not loop holds its end.
  float normalizedTime = 0.0f;
  // Seconds of one loop at speed 1.
  float length = 0.0f;
  float speed = 0.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  // True for the state's name or its "Layer.State" path.
  bool IsName(std::string_view name) const {
    if (shortNameHash == 0 && fullPathHash == 0) return false;
    const std::int32_t h = AnimatorHash(name);
    return h == shortNameHash || h == fullPathHash;
  }
  bool IsTag(std::string_view tag) const {
    return (shortNameHash != 0 || fullPathHash != 0) && AnimatorHash(tag) == tagHash;
  }
};

}  // namespace ghast
