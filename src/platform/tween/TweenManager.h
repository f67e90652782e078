#pragma once

#include <cstdint>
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
  // What the frame's walk reads of one tween: two cache lines, kept apart from its set-up and
  // most of its callbacks and side by side with the other tweens' (64 to a block), so that
  // thousands of tweens cost little memory traffic per frame. Values are held as four floats
  // (a float uses x, a position xyz, a colour rgba).
  struct alignas(64) TweenState {
    ObjectId target;
    double delay = 0.0;
    double elapsed = 0.0;
    // Where the target was at the last walk: only to fetch it into the cache ahead of its turn
    // (fetching a stale address is harmless), so that the walk resolves each target once.
    const void* targetHint = nullptr;
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    float duration = 0.0f;  // seconds, as given (tweens are made with float durations)
    int loops = 1;          // -1: forever
    int createdFrame = 0;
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
    bool unscaled = false;
    bool paused = false;
    std::function<void(float)> setFloat;  // every frame for float tweens, so kept here
  };
  static_assert(sizeof(TweenState) == 128, "two cache lines per tween in the frame's walk");
  // What a tween needs only now and then (at its start and end), and the setter of vector and
  // colour tweens.
  struct TweenSetup {
    std::uint32_t generation = 1;
    Vector4 end{0.0f};  // as given (before relative)
    bool relative = false;
    bool hasFrom = false;
    std::function<float()> getFloat;
    std::function<Vector4()> get;
    std::function<void(const Vector4&)> set;
    std::function<void()> onComplete;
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
  TweenBuilder Create(TweenState state, TweenSetup setup);
  TweenState* Find(const Tweener& handle);
  const TweenState* Find(const Tweener& handle) const;
  // The set-up of the tween a handle names, or null.
  TweenSetup* FindSetup(const Tweener& handle);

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
  // Slots in blocks that never move: user code (setters, completion actions) may make tweens
  // while one is being advanced, and the one in hand must stay where it is.
  static constexpr std::uint32_t kBlockBits = 6;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
  struct Block {
    TweenState states[kBlockSize];
    TweenSetup setups[kBlockSize];
  };
  TweenState& State(std::uint32_t index) {
    return blocks_[index >> kBlockBits]->states[index & (kBlockSize - 1)];
  }
  const TweenState& State(std::uint32_t index) const {
    return blocks_[index >> kBlockBits]->states[index & (kBlockSize - 1)];
  }
  TweenSetup& Setup(std::uint32_t index) {
    return blocks_[index >> kBlockBits]->setups[index & (kBlockSize - 1)];
  }

  void Begin(std::uint32_t index);
  Vector4 ValueAt(const TweenState& t, double seconds) const;
  static double TotalDuration(const TweenState& t);
  Vector4 Read(std::uint32_t index);
  // Writes through `target`, the tween's resolved target (null when it has none). False when
  // the tween has a target and it is gone.
  bool Write(std::uint32_t index, Object* target, const Vector4& value);
  // The live target, or null; also null when the tween has none.
  static Object* TargetOf(const TweenState& t) {
    return t.hasTarget ? Object::Resolve(t.target) : nullptr;
  }
  void Finish(std::uint32_t index, bool complete);
  void Advance(std::uint32_t index, Object* target, double dt);
  void Compact();

  World& world_;
  std::uint32_t serial_;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::uint32_t slots_ = 0;  // slots handed out so far
  std::vector<std::uint32_t> free_;
  // Live tweens in the order they were made (finished ones are removed after each frame).
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> orderKept_;
  std::size_t finishedSinceCompact_ = 0;
  double lastTime_ = 0.0;
  double lastUnscaledTime_ = 0.0;
};

}  // namespace ghast
