#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimationState.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ghast {

class AnimationClip;

// The legacy clip player: plays clips by name at a playback speed of their own, without a state
// machine (weapon swings, throws, bobs). Stepped in the frame's animation phase by the
// AnimationSystem with the frame's scaled time. A playing clip fires its events on this object
// and poses its bone tracks, found as paths of child names below it.
class Animation : public Behaviour {
 public:
  Animation();
  ~Animation() override;

  // ---- set by the author ----
  // Played by Play() and, with playAutomatically, whenever the player is enabled and idle.
  Ref<AnimationClip> clip;
  std::vector<Ref<AnimationClip>> clips;
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;

  void OnEnable() override;
  void OnDisable() override;

  // Stops every other clip and plays this one; a clip that already plays goes on from where it
  // is, another starts at its beginning. False, with one warning per name, for an unknown clip.
  bool Play(std::string_view name);
  bool Play();
  // Fades this clip in and every other out over `fadeLength` seconds; 0 cuts over at once (as
  // Play).
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying();
  bool IsPlaying(std::string_view name);
  // The state of the clip of that name, or null.
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  AnimationState* GetState(std::string_view name);
  AnimationClip* GetClip(std::string_view name);
  // Adds (or replaces) a clip under a name.
  void AddClip(AnimationClip& clip, std::string name);
  int GetClipCount();

  // One step (the AnimationSystem calls it; tests may too).
  void Step(float deltaTime);

 private:
  friend class AnimationSystem;

  void EnsureStates();
  WrapMode ModeOf(const AnimationState& s, const AnimationClip& c) const;
  void Warn(std::string_view key, const std::string& message);
  void Pose(AnimationState& s, const AnimationClip& c);

  bool statesBuilt_ = false;
  std::vector<AnimationState> states_;
  std::unordered_set<std::string> warned_;
  std::size_t systemSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace ghast
