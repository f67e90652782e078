/*
 * Puts a loaded clip into the order playback relies on, reads bone rotations from it, and
 * registers the clip and its parts for reflection under their field names. OnLoaded sorts events
 * and keys by time; the binary search in SampleBone and the early break in ForEachEventCrossed
 * both depend on that order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <filesystem>

#include "platform/reflection/Registration.h"

namespace ghast {

void AnimationClip::OnLoaded() {
  if (name.empty() && !path().empty()) {
    // "animations/Walk.json" is "Walk".
    name = std::filesystem::path(path()).stem().string();
  }
  if (length < 0.0f) length = 0.0f;
  // Needs the negative length removed first, since std::clamp requires its lower bound not to
  // exceed the upper. With a length of 1, an event at 1.4 moves to 1.
  for (AnimationEvent& e : events) e.time = std::clamp(e.time, 0.0f, length);
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (BoneTrack& track : bones)
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
}

Quaternion AnimationClip::SampleBone(std::size_t track, float seconds) const {
  const std::vector<BoneKey>& keys = bones[track].keys;
  if (keys.empty()) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  if (seconds <= keys.front().time) return keys.front().rotation;
  if (seconds >= keys.back().time) return keys.back().rotation;
  // The two returns above leave a time strictly between the first and last key, so `after` is
  // neither begin nor end. With keys at 0, 1 and 3, 1.5 s lies between the last two and u is 0.25.
  const auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                      [](float t, const BoneKey& k) { return t < k.time; });
  const BoneKey& b = *after;
  const BoneKey& a = *(after - 1);
  const float span = b.time - a.time;
  const float u = span > 0.0f ? (seconds - a.time) / span : 1.0f;
  return glm::slerp(a.rotation, b.rotation, u);
}

GHAST_REGISTER_RECORD(AnimationEvent) {
  type.Field("time", &AnimationEvent::time);
  type.Field("functionName", &AnimationEvent::functionName);
  type.Field("stringParameter", &AnimationEvent::stringParameter);
  type.Field("intParameter", &AnimationEvent::intParameter);
  type.Field("floatParameter", &AnimationEvent::floatParameter);
}

GHAST_REGISTER_RECORD(BoneKey) {
  type.Field("time", &BoneKey::time);
  type.Field("rotation", &BoneKey::rotation);
}

GHAST_REGISTER_RECORD(BoneTrack) {
  type.Field("bone", &BoneTrack::bone);
  type.Field("keys", &BoneTrack::keys);
}

GHAST_REGISTER_ASSET(AnimationClip) {
  type.Field("name", &AnimationClip::name);
  type.Field("length", &AnimationClip::length);
  type.Field("loop", &AnimationClip::loop);
  type.Field("rootVelocity", &AnimationClip::rootVelocity);
  type.Field("rootAngularVelocity", &AnimationClip::rootAngularVelocity);
  type.Field("events", &AnimationClip::events);
  type.Field("bones", &AnimationClip::bones);
}

}  // namespace ghast
