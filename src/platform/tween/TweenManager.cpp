/*
 * Stores the tweens of a world and moves them once per frame in the Tweens phase. Create fills a
 * slot, Commit begins the tween or leaves that to the end of its delay, and RunPhase passes each
 * running tween to Advance, which writes ValueAt through Write or ends it through Finish. Handles
 * name a manager serial, a slot and a generation, so an old handle finds nothing once its tween
 * has ended. Finish only marks a tween dead; Compact frees the slots after the walk, so callbacks
 * may make and kill tweens during it.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace ghast {
namespace {

// The engine's tolerance for deadlines: thirty frames of 1/60 s finish a 0.5 s tween.
constexpr double kTolerance = 1e-9;
constexpr std::size_t kPrefetchAhead = 16;
// A transform's local position, rotation and scale.
constexpr std::size_t kTransformLocalBytes = 2 * sizeof(Vector3) + sizeof(Quaternion);

// Lets a handle reach its manager by number instead of by pointer, so a handle that outlives the
// manager resolves to null.
struct LiveManager {
  std::uint32_t serial;
  TweenManager* manager;
};

std::vector<LiveManager>& LiveManagers() {
  static std::vector<LiveManager> live;
  return live;
}

// Skips 0 when the counter wraps, because FromSerial takes 0 as no manager.
std::uint32_t NextSerial() {
  static std::uint32_t last = 0;
  if (++last == 0) last = 1;
  return last;
}

// The vector with one axis replaced, built in registers: a float written into a vector in memory
// just before the transform reads it whole would stall the store buffer.
Vector3 WithAxis(Vector3 v, int axis, float value) {
  switch (axis) {
    case 0:
      v.x = value;
      break;
    case 1:
      v.y = value;
      break;
    default:
      v.z = value;
      break;
  }
  return v;
}

Vector4 Mix(const Vector4& from, const Vector4& to, float progress) {
  // Exact ends: a finished tween sits exactly on its end value, a yoyo back on its start.
  if (progress == 1.0f) return to;
  if (progress == 0.0f) return from;
  return from + (to - from) * progress;
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world), serial_(NextSerial()) {
  world.SubscribePhase(FramePhase::Tweens, this);
  // Starting from the current clocks keeps the time before the manager existed out of the first
  // frame's step.
  lastTime_ = world.time().time();
  lastUnscaledTime_ = world.time().unscaledTime();
  LiveManagers().push_back({serial_, this});
}

TweenManager::~TweenManager() {
  auto& live = LiveManagers();
  live.erase(std::remove_if(live.begin(), live.end(),
                            [&](const LiveManager& m) { return m.manager == this; }),
             live.end());
}

TweenManager* TweenManager::FromSerial(std::uint32_t serial) {
  if (serial == 0) return nullptr;
  for (const LiveManager& m : LiveManagers())
    if (m.serial == serial) return m.manager;
  return nullptr;
}

// Takes a freed slot if there is one, else the next new one. The tween is alive at once but not
// committed, so RunPhase leaves it still while the builder is at work.
TweenBuilder TweenManager::Create(TweenState state, TweenSetup setup) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = slots_++;
    // Blocks are allocated one by one and do not move when more are added, so references to
    // existing tweens survive a Create made from a callback.
    if ((index >> kBlockBits) >= blocks_.size()) blocks_.push_back(std::make_unique<Block>());
  }
  TweenState& t = State(index);
  t = std::move(state);
  t.alive = true;
  t.committed = false;
  t.started = false;
  t.elapsed = 0.0;
  t.createdFrame = world_.time().frameCount();
  TweenSetup& s = Setup(index);
  // The slot's generation must outlast the overwrite: taken from the incoming set-up, it could
  // match handles of the slot's former tweens.
  const std::uint32_t generation = s.generation;
  s = std::move(setup);
  s.generation = generation;
  order_.push_back(index);
  return TweenBuilder(Tweener(serial_, index, generation));
}

// A handle counts only if manager, slot and generation all agree and the tween is alive. Slots are
// reused, so the index alone could lead to a different tween.
TweenManager::TweenState* TweenManager::Find(const Tweener& h) {
  if (h.manager_ != serial_ || h.index_ >= slots_) return nullptr;
  TweenState& t = State(h.index_);
  return t.alive && Setup(h.index_).generation == h.generation_ ? &t : nullptr;
}

const TweenManager::TweenState* TweenManager::Find(const Tweener& h) const {
  return const_cast<TweenManager*>(this)->Find(h);
}

TweenManager::TweenSetup* TweenManager::FindSetup(const Tweener& h) {
  return Find(h) ? &Setup(h.index_) : nullptr;
}

// A second call is harmless. A delayed tween does not read its start value here; Advance does that
// when the delay has run out.
void TweenManager::Commit(const Tweener& h) {
  TweenState* t = Find(h);
  if (!t || t->committed) return;
  t->committed = true;
  if (t->delay > 0.0) return;
  Begin(h.index_);
  if (t->duration <= 0.0 && !t->paused) Finish(h.index_, true);
}

// Fixes both ends once. A relative tween with start 10 and end 5 gets 15 as its target; a start
// value set by From is kept and also serves as the base of that sum.
void TweenManager::Begin(std::uint32_t index) {
  TweenState& t = State(index);
  if (t.started) return;
  t.started = true;
  const TweenSetup& setup = Setup(index);
  if (!setup.hasFrom) t.from = Read(index);
  t.to = setup.relative ? t.from + setup.end : setup.end;
}

// A loop count of 0 is treated as 1, and an endless tween gets infinity, which the end test in
// Advance can never reach.
double TweenManager::TotalDuration(const TweenState& t) {
  if (t.loops < 0) return INFINITY;
  return static_cast<double>(t.duration) * std::max(1, t.loops);
}

// For a duration of 0.5 s and three loops, 0.8 s is 1.6 loops: loop 1 with progress 0.6, which a
// yoyo turns round to 0.4. The turn comes before easing, so a backward loop retraces the same
// curve.
Vector4 TweenManager::ValueAt(const TweenState& t, double seconds) const {
  if (t.duration <= 0.0) return t.to;
  const double total = TotalDuration(t);
  // One division: the whole loops done and the part of the current one.
  int loop = 0;
  double progress;
  if (seconds + kTolerance >= total) {
    // Names the last loop at its full end. Plain division at 1.5 s of three 0.5 s loops would give
    // the start of a fourth. A yoyo of two loops ends in loop 1, which is odd, and so comes to
    // rest on its start value.
    loop = std::max(1, t.loops) - 1;
    progress = 1.0;
  } else {
    const double loops = seconds / t.duration;
    if (t.loops == 1) {
      progress = loops;
    } else {
      loop = static_cast<int>(loops);
      progress = loops - loop;
    }
  }
  progress = std::clamp(progress, 0.0, 1.0);
  if (t.loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1.0 - progress;
  const float eased =
      Easing::Evaluate(t.ease, static_cast<float>(progress), t.easeAmount, t.easePeriod);
  return Mix(t.from, t.to, eased);
}

// Gives the present value as a Vector4, with single numbers in x. A target that is gone or a
// missing getter reads as zero. The cast holds only if tweens of the transform properties are made
// with a Transform as target.
Vector4 TweenManager::Read(std::uint32_t index) {
  const TweenState& t = State(index);
  const TweenSetup& setup = Setup(index);
  switch (t.property) {
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalPositionAxis:
    case TweenProperty::LocalScale:
    case TweenProperty::LocalScaleAxis: {
      auto* tr = static_cast<Transform*>(Object::Resolve(t.target));
      if (!tr) return Vector4(0.0f);
      const bool position = t.property == TweenProperty::LocalPosition ||
                            t.property == TweenProperty::LocalPositionAxis;
      const Vector3 v = position ? tr->localPosition() : tr->localScale();
      if (t.property == TweenProperty::LocalPositionAxis ||
          t.property == TweenProperty::LocalScaleAxis)
        return Vector4(v[t.axis], 0.0f, 0.0f, 0.0f);
      return Vector4(v, 0.0f);
    }
    case TweenProperty::Float:
      return Vector4(setup.getFloat ? setup.getFloat() : 0.0f, 0, 0, 0);
    case TweenProperty::Value:
      return setup.get ? setup.get() : Vector4(0.0f);
  }
  return Vector4(0.0f);
}

// False means that the bound target is gone and the caller should end the tween; a missing setter
// still counts as written. The target is passed in so that the frame walk resolves it only once.
bool TweenManager::Write(std::uint32_t index, Object* target, const Vector4& value) {
  TweenState& t = State(index);
  if (t.hasTarget && !target) return false;
  switch (t.property) {
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalPositionAxis: {
      auto* tr = static_cast<Transform*>(target);
      tr->SetLocalPosition(t.property == TweenProperty::LocalPositionAxis
                               ? WithAxis(tr->localPosition(), t.axis, value.x)
                               : Vector3(value));
      break;
    }
    case TweenProperty::LocalScale:
    case TweenProperty::LocalScaleAxis: {
      auto* tr = static_cast<Transform*>(target);
      tr->SetLocalScale(t.property == TweenProperty::LocalScaleAxis
                            ? WithAxis(tr->localScale(), t.axis, value.x)
                            : Vector3(value));
      break;
    }
    case TweenProperty::Float:
      if (t.setFloat) t.setFloat(value.x);
      break;
    case TweenProperty::Value: {
      const TweenSetup& setup = Setup(index);
      if (setup.set) setup.set(value);
      break;
    }
  }
  return true;
}

// The tween is marked dead and its handles are made stale before any outside code runs. A getter,
// setter or completion action that kills the same tween therefore finds nothing, and the action
// cannot run twice.
void TweenManager::Finish(std::uint32_t index, bool complete) {
  TweenState& t = State(index);
  if (!t.alive) return;
  t.alive = false;
  TweenSetup& setup = Setup(index);
  if (++setup.generation == 0) setup.generation = 1;
  ++finishedSinceCompact_;
  // Moved to a local, so the action is dropped with the tween when it is not completing and stays
  // whole while it runs.
  std::function<void()> action = std::exchange(setup.onComplete, nullptr);
  if (!complete) return;
  if (t.hasTarget && !Object::Resolve(t.target)) return;
  // A tween completed during its delay has not taken its ends yet, and ValueAt needs them.
  Begin(index);
  // Infinite loops complete on the end value of a forward loop.
  const double at = t.loops < 0 ? t.duration : TotalDuration(t);
  if (!Write(index, TargetOf(t), ValueAt(t, at))) return;
  if (action) action();
}

void TweenManager::Kill(const Tweener& h, bool complete) {
  if (Find(h)) Finish(h.index_, complete);
}

// Drops what is left of the delay and writes the value at once, paused or not. Going to the very
// end does not finish the tween: the completion action waits for the next frame that advances it.
void TweenManager::Goto(const Tweener& h, double seconds) {
  TweenState* t = Find(h);
  if (!t) return;
  t->delay = 0.0;
  Begin(h.index_);
  const double total = TotalDuration(*t);
  t->elapsed = std::clamp(seconds, 0.0, total);
  if (!Write(h.index_, TargetOf(*t), ValueAt(*t, t->elapsed))) Finish(h.index_, false);
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  int killed = 0;
  // Tweens made by completion actions along the way are not part of this kill.
  const std::size_t n = order_.size();
  // Walked by index because a completion action may add tweens, and order_ may then move its
  // storage.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order_[i];
    const TweenState& t = State(index);
    if (!t.alive || !t.hasTarget || t.target != target) continue;
    Finish(index, complete);
    ++killed;
  }
  return killed;
}

// Tweens that are paused, waiting for their delay or not yet committed count too.
bool TweenManager::IsTweening(ObjectId target) const {
  return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t i) {
    const TweenState& t = State(i);
    return t.alive && t.hasTarget && t.target == target;
  });
}

// The size of order_ would be too high, since ended tweens stay in it until Compact.
std::size_t TweenManager::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(order_.begin(), order_.end(), [&](std::uint32_t i) { return State(i).alive; }));
}

// Time beyond the delay is not lost: with 0.010 s of delay left and a step of 0.016 s, the tween
// begins and moves on by 0.006 s in the same frame.
void TweenManager::Advance(std::uint32_t index, Object* target, double dt) {
  TweenState& t = State(index);
  if (t.delay > 0.0) {
    t.delay -= dt;
    if (t.delay > kTolerance) return;
    dt = std::max(0.0, -t.delay);  // what is left of the frame after the delay
    t.delay = 0.0;
    Begin(index);
    // Taking the start value may have run a getter, which may have done anything.
    target = TargetOf(t);
  }
  t.elapsed += dt;
  // The last value is written by Finish, not here, so that it lands before the completion action
  // runs.
  if (t.elapsed + kTolerance >= TotalDuration(t)) {
    Finish(index, true);
    return;
  }
  if (!Write(index, target, ValueAt(t, t.elapsed))) Finish(index, false);
}

void TweenManager::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  const Time& time = world_.time();
  // Both clocks are stored before the walk, as each tween picks one of the two steps. The times
  // are kept in the manager so that a step covers everything since its last run.
  const double dt = time.time() - lastTime_;
  const double unscaledDt = time.unscaledTime() - lastUnscaledTime_;
  lastTime_ = time.time();
  lastUnscaledTime_ = time.unscaledTime();
  const int frame = time.frameCount();
  // Tweens made while this walk runs are appended past `n` and move from the next frame.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Thousands of tweens per frame are bound by memory, their targets most of all (spread
    // over the heap): fetch a few tweens ahead, then the targets of the nearer ones.
    if (i + kPrefetchAhead < n) {
      const auto* ahead = reinterpret_cast<const char*>(&State(order_[i + kPrefetchAhead]));
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    if (i + kPrefetchAhead / 2 < n) {
      const TweenState& ahead = State(order_[i + kPrefetchAhead / 2]);
      if (const auto* target = static_cast<const char*>(ahead.targetHint)) {
        if (ahead.property == TweenProperty::Float || ahead.property == TweenProperty::Value) {
          // A setter writes into its component, most likely near its start.
          __builtin_prefetch(target);
          __builtin_prefetch(target + 64);
        } else {
          // A transform's local values follow its component header, and the dirty flag a
          // write reads sits at its end.
          const char* local = target + sizeof(Component);
          __builtin_prefetch(local);
          __builtin_prefetch(local + kTransformLocalBytes - 1);
          __builtin_prefetch(target + sizeof(Transform) - 1);
        }
      }
    }
    const std::uint32_t index = order_[i];
    TweenState& t = State(index);
    if (!t.alive) continue;
    Object* target = TargetOf(t);
    // Checked before the pause test, so a paused tween is also removed when its target goes away.
    if (t.hasTarget && !target) {
      Finish(index, false);
      continue;
    }
    // Kept from this frame as the address to prefetch in the next. It may be out of date by then,
    // which does no harm: a prefetch is only a hint, and writes use the target resolved above.
    t.targetHint = target;
    // A tween made earlier in this same frame waits, or it would be moved by time that passed
    // before it existed.
    if (t.paused || !t.committed || t.createdFrame == frame) continue;
    Advance(index, target, t.unscaled ? unscaledDt : dt);
  }
  Compact();
}

// Drops ended tweens and keeps the rest in order of creation. Setters and getters are released
// here rather than in Finish, because a tween may be ended from within its own setter, which must
// not be destroyed while it runs.
void TweenManager::Compact() {
  if (finishedSinceCompact_ == 0) return;
  finishedSinceCompact_ = 0;
  orderKept_.clear();
  for (std::uint32_t index : order_) {
    if (State(index).alive) {
      orderKept_.push_back(index);
    } else {
      State(index).setFloat = nullptr;
      TweenSetup& setup = Setup(index);
      // Clears everything but the generation, which has to carry on so that old handles still fail
      // once the slot is used again.
      setup = TweenSetup{.generation = setup.generation};
      free_.push_back(index);
    }
  }
  // Swapping keeps both buffers, so later frames can reuse their storage instead of allocating.
  order_.swap(orderKept_);
}

// Ends each tween without completing it: no end value is written and no completion action runs
// while the world is going down.
void TweenManager::OnShutdown() {
  for (std::uint32_t index : order_) Finish(index, false);
  Compact();
}

}  // namespace ghast
