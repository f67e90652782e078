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

struct LiveManager {
  std::uint32_t serial;
  TweenManager* manager;
};

std::vector<LiveManager>& LiveManagers() {
  static std::vector<LiveManager> live;
  return live;
}

std::uint32_t NextSerial() {
  static std::uint32_t last = 0;
  if (++last == 0) last = 1;
  return last;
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

TweenBuilder TweenManager::Create(TweenState state) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(tweens_.size());
    tweens_.emplace_back();
  }
  TweenState& t = tweens_[index];
  const std::uint32_t generation = t.generation;
  t = std::move(state);
  t.generation = generation;
  t.alive = true;
  t.committed = false;
  t.started = false;
  t.elapsed = 0.0;
  t.createdFrame = world_.time().frameCount();
  order_.push_back(index);
  return TweenBuilder(Tweener(serial_, index, generation));
}

TweenManager::TweenState* TweenManager::Find(const Tweener& h) {
  if (h.manager_ != serial_ || h.index_ >= tweens_.size()) return nullptr;
  TweenState& t = tweens_[h.index_];
  return t.alive && t.generation == h.generation_ ? &t : nullptr;
}

const TweenManager::TweenState* TweenManager::Find(const Tweener& h) const {
  return const_cast<TweenManager*>(this)->Find(h);
}

void TweenManager::Commit(const Tweener& h) {
  TweenState* t = Find(h);
  if (!t || t->committed) return;
  t->committed = true;
  if (t->delay > 0.0) return;
  Begin(*t);
  if (t->duration <= 0.0 && !t->paused) Finish(h.index_, true);
}

void TweenManager::Begin(TweenState& t) {
  if (t.started) return;
  t.started = true;
  if (!t.hasFrom) t.from = Read(t);
  t.to = t.relative ? t.from + t.end : t.end;
}

double TweenManager::TotalDuration(const TweenState& t) const {
  if (t.loops < 0) return INFINITY;
  return t.duration * std::max(1, t.loops);
}

Vector4 TweenManager::ValueAt(const TweenState& t, double seconds) const {
  if (t.duration <= 0.0) return t.to;
  const double total = TotalDuration(t);
  // One division: the whole loops done and the part of the current one.
  int loop = 0;
  double progress;
  if (seconds + kTolerance >= total) {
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

Vector4 TweenManager::Read(const TweenState& t) const {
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
      return Vector4(t.extras && t.extras->getFloat ? t.extras->getFloat() : 0.0f, 0, 0, 0);
    case TweenProperty::Value:
      return t.extras && t.extras->get ? t.extras->get() : Vector4(0.0f);
  }
  return Vector4(0.0f);
}

bool TweenManager::Write(TweenState& t, const Vector4& value) {
  if (t.hasTarget && !Object::Resolve(t.target)) return false;
  switch (t.property) {
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalPositionAxis: {
      auto* tr = static_cast<Transform*>(Object::Resolve(t.target));
      Vector3 p = tr->localPosition();
      if (t.property == TweenProperty::LocalPositionAxis)
        p[t.axis] = value.x;
      else
        p = Vector3(value);
      tr->SetLocalPosition(p);
      break;
    }
    case TweenProperty::LocalScale:
    case TweenProperty::LocalScaleAxis: {
      auto* tr = static_cast<Transform*>(Object::Resolve(t.target));
      Vector3 s = tr->localScale();
      if (t.property == TweenProperty::LocalScaleAxis)
        s[t.axis] = value.x;
      else
        s = Vector3(value);
      tr->SetLocalScale(s);
      break;
    }
    case TweenProperty::Float:
      if (t.setFloat) t.setFloat(value.x);
      break;
    case TweenProperty::Value:
      if (t.extras && t.extras->set) t.extras->set(value);
      break;
  }
  return true;
}

void TweenManager::Finish(std::uint32_t index, bool complete) {
  TweenState& t = tweens_[index];
  if (!t.alive) return;
  t.alive = false;
  if (++t.generation == 0) t.generation = 1;
  ++finishedSinceCompact_;
  std::function<void()> action;
  if (t.extras) action = std::exchange(t.extras->onComplete, nullptr);
  if (!complete) return;
  if (t.hasTarget && !Object::Resolve(t.target)) return;
  Begin(t);
  // Infinite loops complete on the end value of a forward loop.
  const double at = t.loops < 0 ? t.duration : TotalDuration(t);
  if (!Write(t, ValueAt(t, at))) return;
  if (action) action();
}

void TweenManager::Kill(const Tweener& h, bool complete) {
  if (Find(h)) Finish(h.index_, complete);
}

void TweenManager::Goto(const Tweener& h, double seconds) {
  TweenState* t = Find(h);
  if (!t) return;
  t->delay = 0.0;
  Begin(*t);
  const double total = TotalDuration(*t);
  t->elapsed = std::clamp(seconds, 0.0, total);
  if (!Write(*t, ValueAt(*t, t->elapsed))) Finish(h.index_, false);
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  int killed = 0;
  // Tweens made by completion actions along the way are not part of this kill.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t index = order_[i];
    const TweenState& t = tweens_[index];
    if (!t.alive || !t.hasTarget || t.target != target) continue;
    Finish(index, complete);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweening(ObjectId target) const {
  return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t i) {
    const TweenState& t = tweens_[i];
    return t.alive && t.hasTarget && t.target == target;
  });
}

std::size_t TweenManager::activeCount() const {
  return static_cast<std::size_t>(std::count_if(order_.begin(), order_.end(),
                                                [&](std::uint32_t i) { return tweens_[i].alive; }));
}

void TweenManager::Advance(std::uint32_t index, double dt) {
  TweenState& t = tweens_[index];
  if (t.delay > 0.0) {
    t.delay -= dt;
    if (t.delay > kTolerance) return;
    dt = std::max(0.0, -t.delay);  // what is left of the frame after the delay
    t.delay = 0.0;
    Begin(t);
  }
  t.elapsed += dt;
  if (t.elapsed + kTolerance >= TotalDuration(t)) {
    Finish(index, true);
    return;
  }
  if (!Write(t, ValueAt(t, t.elapsed))) Finish(index, false);
}

void TweenManager::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  const Time& time = world_.time();
  const double dt = time.time() - lastTime_;
  const double unscaledDt = time.unscaledTime() - lastUnscaledTime_;
  lastTime_ = time.time();
  lastUnscaledTime_ = time.unscaledTime();
  const int frame = time.frameCount();
  // Tweens made while this walk runs are appended past `n` and move from the next frame.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Tweens and their targets are spread over memory; thousands of them per frame are bound
    // by cache misses, so fetch a few tweens ahead (their state, then their target).
    if (i + kPrefetchAhead < n) __builtin_prefetch(&tweens_[order_[i + kPrefetchAhead]]);
    if (i + kPrefetchAhead / 2 < n) {
      const TweenState& ahead = tweens_[order_[i + kPrefetchAhead / 2]];
      if (ahead.hasTarget) {
        // A transform's local values lie past its object header: the first two lines.
        const auto* target = reinterpret_cast<const char*>(Object::Resolve(ahead.target));
        __builtin_prefetch(target);
        __builtin_prefetch(target + 64);
      }
    }
    const std::uint32_t index = order_[i];
    TweenState& t = tweens_[index];
    if (!t.alive) continue;
    if (t.hasTarget && !Object::Resolve(t.target)) {
      Finish(index, false);
      continue;
    }
    if (t.paused || !t.committed || t.createdFrame == frame) continue;
    Advance(index, t.unscaled ? unscaledDt : dt);
  }
  Compact();
}

void TweenManager::Compact() {
  if (finishedSinceCompact_ == 0) return;
  finishedSinceCompact_ = 0;
  orderKept_.clear();
  for (std::uint32_t index : order_) {
    if (tweens_[index].alive) {
      orderKept_.push_back(index);
    } else {
      TweenState& t = tweens_[index];
      t.setFloat = nullptr;
      t.extras.reset();
      free_.push_back(index);
    }
  }
  order_.swap(orderKept_);
}

void TweenManager::OnShutdown() {
  for (std::uint32_t index : order_) Finish(index, false);
  Compact();
}

}  // namespace ghast
