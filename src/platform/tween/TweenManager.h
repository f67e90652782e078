#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/WorldSystem.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenBuilder.h"
#include "platform/tween/Tweener.h"

namespace ghast {

class World;

// What a tween writes.
enum class TweenProperty : std::uint8_t {
  LocalPosition,      // a Transform's local position
  LocalPositionAxis,  // one axis of it
  LocalScale,
  LocalScaleAxis,
  Float,  // one float through a getter and a setter
  Value,  // up to four floats (a vector, a colour) through a getter and a setter
};

// The tweens of one world, advanced once per frame after the animators (the Tweens phase), in
// the order they were made. Made on the first tween; game code goes through `Tweens`.
//
// A tween made during frame N first moves in frame N+1 by that frame's time, so it runs for
// its duration counted from the moment it was made. A tween whose target was destroyed is
// dropped without a word, its completion action never runs.
class TweenManager final : public WorldSystem {
 public:
  // What a tween needs only now and then (the start, the end): kept apart so that the walk
  // over all tweens each frame reads little memory.
  struct TweenExtras {
    std::function<float()> getFloat;
    std::function<Vector4()> get;
    std::function<void(const Vector4&)> set;
    std::function<void()> onComplete;
  };
  // Everything one tween knows; values are held as four floats (a float uses x, a position xyz,
  // a colour rgba).
  struct TweenState {
    ObjectId target;
    double duration = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    Vector4 end{0.0f};  // as given (before relative)
    int loops = 1;      // -1: forever
    int createdFrame = 0;
    std::uint32_t generation = 1;
    float easeAmount = kEaseDefault;
    float easePeriod = kEaseDefault;
    Ease ease = kDefaultEase;
    TweenProperty property = TweenProperty::Value;
    std::uint8_t axis = 0;
    LoopType loopType = LoopType::Restart;
    bool hasTarget = false;
    bool alive = false;
    bool committed = false;
    bool started = false;  // the start value has been taken
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    bool hasFrom = false;
    std::function<void(float)> setFloat;  // every frame for float tweens, so kept here
    std::unique_ptr<TweenExtras> extras;

    TweenExtras& Extras() {
      if (!extras) extras = std::make_unique<TweenExtras>();
      return *extras;
    }
  };

  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The live manager a handle names, or null.
  static TweenManager* FromSerial(std::uint32_t serial);
  // A builder of no tween (nothing to animate, no world): every setting is ignored.
  static TweenBuilder InertBuilder() { return TweenBuilder(Tweener()); }

  // A new tween with its property, end value and duration set; the rest comes from the builder.
  TweenBuilder Create(TweenState state);
  TweenState* Find(const Tweener& handle);
  const TweenState* Find(const Tweener& handle) const;

  void Commit(const Tweener& handle);
  void Kill(const Tweener& handle, bool complete);
  void Goto(const Tweener& handle, double seconds);
  // Kills every tween of `target`; returns how many.
  int KillTarget(ObjectId target, bool complete);
  bool IsTweening(ObjectId target) const;
  std::size_t activeCount() const;

  void RunPhase(FramePhase phase) override;
  void OnShutdown() override;

 private:
  void Begin(TweenState& t);
  Vector4 ValueAt(const TweenState& t, double seconds) const;
  double TotalDuration(const TweenState& t) const;
  Vector4 Read(const TweenState& t) const;
  // False when the target is gone.
  bool Write(TweenState& t, const Vector4& value);
  void Finish(std::uint32_t index, bool complete);
  void Advance(std::uint32_t index, double dt);
  void Compact();

  World& world_;
  std::uint32_t serial_;
  // A deque: user code (setters, completion actions) may make tweens while one is being
  // advanced, and the one in hand must stay where it is.
  std::deque<TweenState> tweens_;
  std::vector<std::uint32_t> free_;
  // Live tweens in the order they were made (finished ones are removed after each frame).
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> orderKept_;
  std::size_t finishedSinceCompact_ = 0;
  double lastTime_ = 0.0;
  double lastUnscaledTime_ = 0.0;
};

}  // namespace ghast
