/*
 * Plays animation clips by name, keeping one state per clip name with its own time, weight and
 * fade. Play, CrossFade and Stop only change those states; Step does the work, in the order fade,
 * advance time, send events, pose bones. Enabled states are posed in list order, so a later one
 * blends over the result of an earlier one. Event receivers can call back into this component in
 * the middle of a step, and Step is written to allow for that.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEventSender.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {

float AnimationState::length() const {
  const AnimationClip* c = clip.get();
  return c ? c->length : 0.0f;
}

float AnimationState::normalizedTime() const {
  const AnimationClip* c = clip.get();
  // Step does not wrap the time of a looping clip, so this can exceed 1: time 5 with a playback
  // length of 2 gives 2.5.
  return c ? time / c->playbackLength() : 0.0f;
}

void AnimationState::SetNormalizedTime(float normalizedTime) {
  if (const AnimationClip* c = clip.get()) time = normalizedTime * c->playbackLength();
}

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::OnEnable() {
  world().GetOrAddSystem<AnimationSystem>().Add(*this);
  // OnDisable leaves the states alone, so a clip that was playing carries on from its old time
  // instead of being restarted here.
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::OnDisable() {
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Remove(*this);
}

void Animation::Warn(std::string_view key, const std::string& message) {
  // The insert succeeds only the first time a key is seen, which keeps a problem that recurs every
  // frame to one log line.
  if (warned_.insert(std::string(key)).second) Log::Warning(message);
}

// Builds the states on first use from the authored fields, and only once: later changes to `clips`
// are not picked up, so use AddClip then. Of several clips with the same name the first wins, with
// `clip` ahead of the list.
void Animation::EnsureStates() {
  if (statesBuilt_) return;
  statesBuilt_ = true;
  auto add = [&](const Ref<AnimationClip>& ref) {
    const AnimationClip* c = ref.get();
    if (!c) return;
    for (const AnimationState& s : states_)
      if (s.name == c->name) return;
    AnimationState s;
    s.name = c->name;
    s.clip = ref;
    states_.push_back(std::move(s));
  };
  add(clip);
  for (const Ref<AnimationClip>& c : clips) add(c);
}

// The pointer leads into states_, so an AddClip call that grows the vector can invalidate it; do
// not keep it across one.
AnimationState* Animation::GetState(std::string_view name) {
  EnsureStates();
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) {
  AnimationState* s = GetState(name);
  return s ? s->clip.get() : nullptr;
}

void Animation::AddClip(AnimationClip& added, std::string name) {
  EnsureStates();
  for (AnimationState& s : states_)
    if (s.name == name) {
      s.clip = Ref<AnimationClip>(&added);
      // Drops the bones found for the old clip so that Pose looks up the new clip's tracks. Time,
      // weight and enabled are kept, so a playing state continues with the new clip.
      s.bound_ = false;
      return;
    }
  AnimationState s;
  s.name = std::move(name);
  s.clip = Ref<AnimationClip>(&added);
  states_.push_back(std::move(s));
}

int Animation::GetClipCount() {
  EnsureStates();
  return static_cast<int>(states_.size());
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target || !target->clip) {
    Warn(name, "Animation on '" + sceneObject().name() + "': no clip '" + std::string(name) + "'");
    return false;
  }
  for (AnimationState& s : states_)
    if (&s != target) {
      s.enabled = false;
      s.weight = 0.0f;
      s.time = 0.0f;
    }
  // Only a stopped clip is rewound, so calling Play every frame does not restart it.
  if (!target->enabled) target->time = 0.0f;
  target->enabled = true;
  target->weight = 1.0f;
  // Cancels any fade in progress; otherwise Step would go on moving the weight.
  target->fadeRate_ = 0.0f;
  target->fadeTarget_ = 1.0f;
  return true;
}

bool Animation::Play() {
  const AnimationClip* c = clip.get();
  if (!c) return false;
  return Play(c->name);
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0.0f) {
    Play(name);
    return;
  }
  AnimationState* target = GetState(name);
  if (!target || !target->clip) {
    Warn(name, "Animation on '" + sceneObject().name() + "': no clip '" + std::string(name) + "'");
    return;
  }
  // Weight change per second: a length of 0.25 s gives 4, so a 0.05 s step moves the weight by
  // 0.2. A clip already at weight 0.5 therefore arrives in half the time.
  const float rate = 1.0f / fadeLength;
  for (AnimationState& s : states_) {
    if (&s == target || !s.enabled) continue;
    s.fadeTarget_ = 0.0f;
    s.fadeRate_ = rate;
  }
  // A clip that is already playing, even one fading out, keeps its time and weight and turns back
  // towards 1 from there.
  if (!target->enabled) {
    target->time = 0.0f;
    target->weight = 0.0f;
    target->enabled = true;
  }
  target->fadeTarget_ = 1.0f;
  target->fadeRate_ = rate;
}

void Animation::Stop() {
  EnsureStates();
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0.0f;
    s->weight = 0.0f;
  }
}

bool Animation::isPlaying() {
  EnsureStates();
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) {
  const AnimationState* s = GetState(name);
  return s && s->enabled;
}

// The most specific setting wins: the state's mode, then the component's, then the clip's own loop
// flag.
WrapMode Animation::ModeOf(const AnimationState& s, const AnimationClip& c) const {
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  return c.loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Pose(AnimationState& s, const AnimationClip& c) {
  if (c.bones.empty() || s.weight <= 0.0f) return;
  if (!s.bound_) {
    s.bound_ = true;
    s.bones_.clear();
    // An empty path means this object itself. Every track gets an entry, found or not, so that
    // index k means the same bone in s.bones_ and c.bones.
    for (const BoneTrack& track : c.bones)
      s.bones_.emplace_back(track.bone.empty() ? &transform() : transform().Find(track.bone));
  }
  const WrapMode mode = ModeOf(s, c);
  const float len = c.playbackLength();
  float t = s.time;
  if (mode == WrapMode::Loop) {
    t = std::fmod(t, len);
    if (t < 0.0f) t += len;
  } else if (mode == WrapMode::PingPong) {
    // One cycle is there and back. With length 2, time 7 wraps to 3 and is mirrored to 1, on the
    // way back.
    t = std::fmod(t, 2.0f * len);
    if (t < 0.0f) t += 2.0f * len;
    if (t > len) t = 2.0f * len - t;
  } else {
    t = std::clamp(t, 0.0f, len);
  }
  for (std::size_t k = 0; k < c.bones.size() && k < s.bones_.size(); ++k) {
    Transform* bone = s.bones_[k].get();
    if (!bone) continue;
    const Quaternion q = c.SampleBone(k, t);
    // Below full weight the clip is mixed with the rotation the bone has now, which may come from
    // a state posed earlier in this step.
    bone->SetLocalRotation(s.weight >= 1.0f ? q : glm::slerp(bone->localRotation(), q, s.weight));
  }
}

void Animation::Step(float deltaTime) {
  EnsureStates();
  // Loops by index because an event receiver may add a clip and reallocate states_, which would
  // break iterators.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled) continue;
    const AnimationClip* c = s.clip.get();
    if (!c) {
      s.enabled = false;
      continue;
    }
    if (s.fadeRate_ > 0.0f) {
      const float change = s.fadeRate_ * deltaTime;
      s.weight = s.weight < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight + change)
                                          : std::max(s.fadeTarget_, s.weight - change);
      if (s.weight == s.fadeTarget_) s.fadeRate_ = 0.0f;
      // A clip that has fully faded out stops here, without sending events or posing in this step.
      if (s.weight <= 0.0f && s.fadeTarget_ <= 0.0f) {
        s.enabled = false;
        s.time = 0.0f;
        continue;
      }
    }
    const WrapMode mode = ModeOf(s, *c);
    const float len = c->playbackLength();
    const float before = s.time;
    s.time += deltaTime * s.speed;
    const bool once = mode == WrapMode::Once;
    // Measured in clip lengths and not wrapped: with length 2, moving from 3.5 to 4.5 gives 1.75
    // to 2.25, which spans a loop boundary. Min and max keep the range ascending when speed is
    // negative.
    const double from = std::min(before, s.time) / len;
    const double to = std::max(before, s.time) / len;
    // Events: a clip played once fires up to its end; a looping one on every loop.
    c->ForEachEventCrossed(from, to, mode == WrapMode::Loop || mode == WrapMode::PingPong,
                           [&](const AnimationEvent& e) {
                             if (!AnimationEventSender::Send(sceneObject(), e))
                               Warn("event:" + c->name + ":" + e.functionName,
                                    "Animation event '" + e.functionName + "' of clip '" + c->name +
                                        "' has no receiver on '" + sceneObject().name() + "'");
                           });
    // A receiver may have destroyed or disabled this component, so nothing more may be posed.
    if (!IsAlive() || !IsActiveAndEnabled()) return;
    if (i >= states_.size()) break;
    // Fetched again because `s` may dangle after the events; a receiver may also have changed its
    // time or weight.
    AnimationState& now = states_[i];
    // Only Once ends by itself. With ClampForever the state stays enabled while its time runs on,
    // and Pose clamps it to the last frame.
    if (once && (now.time >= len || now.time < 0.0f)) {
      // Hold the end pose for this step, then stop and rewind.
      now.time = std::clamp(now.time, 0.0f, len);
      Pose(now, *c);
      now.enabled = false;
      now.time = 0.0f;
      // Cleared after Pose, which skips a state of weight 0.
      now.weight = 0.0f;
      continue;
    }
    Pose(now, *c);
  }
}

GHAST_REGISTER_ENUM(WrapMode, {{"Default", WrapMode::Default},
                               {"Once", WrapMode::Once},
                               {"Loop", WrapMode::Loop},
                               {"PingPong", WrapMode::PingPong},
                               {"ClampForever", WrapMode::ClampForever}});

GHAST_REGISTER_COMPONENT(Animation) {
  type.Field("clip", &Animation::clip);
  type.Field("clips", &Animation::clips);
  type.Field("playAutomatically", &Animation::playAutomatically);
  type.Field("wrapMode", &Animation::wrapMode);
  // Play and Stop are overloaded, so the casts choose which version is bound: Play with a name,
  // Stop for all clips.
  type.Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play));
  type.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace ghast
