#pragma once

#include <cstdint>

namespace ghast {

// A handle to one tween, kept across frames (a clip behaviour's `positionTweener`). It reads
// as inactive once the tween finished, was killed or its world is gone; every call on an
// inactive handle does nothing.
class Tweener {
 public:
  Tweener() = default;

  bool IsActive() const;
  // Active and neither paused nor created paused.
  bool IsPlaying() const;
  void Pause();
  void Play();
  // Writes the value the tween has at `seconds` after its start (delay not counted, loops
  // counted), without playing it: the tween stays where it is put, never completes by itself
  // through Goto and keeps its completion action. The cutscene clips drive paused tweens so.
  void Goto(double seconds);
  // Stops the tween. With `complete`, it first jumps to its end value and runs its completion
  // action.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Seconds played since the start (after the delay), and the length of one loop.
  double Elapsed() const;
  double Duration() const;

  friend bool operator==(const Tweener&, const Tweener&) = default;

 private:
  friend class TweenManager;
  friend class TweenBuilder;
  Tweener(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  std::uint32_t manager_ = 0;  // serial of the owning manager; 0: none
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace ghast
