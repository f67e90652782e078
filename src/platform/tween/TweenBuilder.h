#pragma once

#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

namespace ghast {

enum class LoopType : std::uint8_t {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards, from the end value to the start
};

// The fluent set-up of a tween just made by `Tweens`:
//
//   Tweens::MoveLocalY(panel, -1000.f, 0.3f).SetRelative().SetEase(Ease::OutBack)
//       .OnComplete([this] { Close(); });
//
// The tween takes its settings when the statement that made it ends (when the builder goes
// away, or is turned into a Tweener handle). Then a tween of duration 0 without delay applies
// at once, end value and completion action included, so the next line sees it done; any other
// tween takes its start value (the value its property has then, or after its delay) and moves
// from the next frame on.
class TweenBuilder {
 public:
  TweenBuilder(TweenBuilder&& other) noexcept : tween_(other.tween_), open_(other.open_) {
    other.open_ = false;
  }
  TweenBuilder& operator=(TweenBuilder&&) = delete;
  TweenBuilder(const TweenBuilder&) = delete;
  ~TweenBuilder() { Commit(); }

  TweenBuilder& SetEase(Ease ease, float amount = kEaseDefault, float period = kEaseDefault);
  // Seconds before the tween starts (in the tween's own time: scaled unless unscaled).
  TweenBuilder& SetDelay(double seconds);
  // Plays `count` loops (-1: forever; 0 or 1: once).
  TweenBuilder& SetLoops(int count, LoopType type = LoopType::Restart);
  // The end value is added to the value the property has when the tween starts.
  TweenBuilder& SetRelative(bool relative = true);
  // Advances with real time, whatever the time scale (fades of the pause screen).
  TweenBuilder& SetUnscaledTime(bool unscaled = true);
  // Starts from this value instead of the property's value at the start.
  TweenBuilder& From(float value);
  TweenBuilder& From(const Vector3& value);
  TweenBuilder& From(const Color& value);
  // Made paused: it moves only through Goto, or after Play.
  TweenBuilder& Pause();
  // Called once, after the end value has been written (also when killed with completing).
  TweenBuilder& OnComplete(std::function<void()> action);

  // Finishes the set-up now and hands out the handle.
  operator Tweener() {
    Commit();
    return tween_;
  }
  Tweener handle() const { return tween_; }

 private:
  friend class Tweens;
  friend class TweenManager;
  explicit TweenBuilder(Tweener tween) : tween_(tween), open_(true) {}
  void Commit();
  template <class F>
  TweenBuilder& Edit(F&& edit);

  Tweener tween_;
  bool open_ = false;
};

}  // namespace ghast
