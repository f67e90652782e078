#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/BoneTrack.h"
#include "platform/core/Math.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {

// A clip of animation (content/animations/*.json, a data asset of type "AnimationClip"): its
// length, whether it loops, the root motion it authors as a constant velocity in the animated
// object's own space, the events it calls and the bone poses it keys. Shared by every animator
// and legacy player that names it; never changed while playing.
class AnimationClip : public DataAsset {
 public:
  // The name legacy players know the clip by; the file's name without ".json" when left empty.
  std::string name;
  float length = 1.0f;
  bool loop = false;
  // Metres per second, in the object's own space (+Z forward).
  Vector3 rootVelocity{0.0f};
  // Degrees per second about the object's own axes (+Y turns right).
  Vector3 rootAngularVelocity{0.0f};
  std::vector<AnimationEvent> events;
  std::vector<BoneTrack> bones;

  // Sorts events and keys by time, clamps event times into the clip and names the clip after
  // its file. Clips made in code call it once they are filled.
  void OnLoaded() override;

  // The length used for playback: never 0, so normalised time is always defined.
  float playbackLength() const { return length > 1e-4f ? length : 1e-4f; }

  // The bone's rotation `seconds` into the clip.
  Quaternion SampleBone(std::size_t track, float seconds) const;

  // Seconds into the clip at a normalised time of its state (wrapped when looping, held at the
  // end otherwise).
  float ClipTime(double normalizedTime, bool looping) const {
    double n = normalizedTime;
    if (looping)
      n -= std::floor(n);
    else
      n = n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
    return static_cast<float>(n * playbackLength());
  }

  // Calls visit(event) for every event whose time playback reaches while its normalised time
  // moves from `from` to `to` (from <= to): each event once per loop, from included, to
  // excluded; a clip that does not loop also fires an event at its very end on reaching it.
  // At most a few loops are replayed in one step, so a huge step cannot flood the game.
  template <class Visit>
  void ForEachEventCrossed(double from, double to, bool looping, Visit&& visit) const;

 private:
  static constexpr int kMaxLoopsPerStep = 4;
};

template <class Visit>
void AnimationClip::ForEachEventCrossed(double from, double to, bool looping, Visit&& visit) const {
  if (events.empty() || !(to > from)) return;
  const double len = playbackLength();
  if (!looping) {
    if (from > 1.0) return;
    for (const AnimationEvent& e : events) {
      const double t = e.time / len;
      if (t >= from && (t < to || (t >= 1.0 && to >= 1.0))) visit(e);
    }
    return;
  }
  const double firstLoop = std::floor(from);
  for (int k = 0; k <= kMaxLoopsPerStep; ++k) {
    const double base = firstLoop + k;
    if (base >= to) break;
    for (const AnimationEvent& e : events) {
      const double t = base + e.time / len;
      if (t >= to) break;
      if (t >= from) visit(e);
    }
  }
}

}  // namespace ghast
