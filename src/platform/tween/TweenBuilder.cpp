/*
 * Writes the settings of a fresh tween straight into the state and set-up that TweenManager holds
 * for it. Every setter goes through Edit, which finds the tween by its handle, and Commit then
 * closes the builder and lets the manager start the tween. Settings made after that have no
 * effect.
 */
#include "platform/tween/TweenBuilder.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace ghast {
namespace {

using State = TweenManager::TweenState;
using Setup = TweenManager::TweenSetup;

}  // namespace

// Looks the tween up anew on each call, so a setter on a tween that has been killed, or whose
// manager is gone, does nothing and the chain still goes on.
template <class F>
TweenBuilder& TweenBuilder::Edit(F&& edit) {
  if (!open_) return *this;
  TweenManager* m = TweenManager::FromSerial(tween_.manager_);
  if (State* t = m ? m->Find(tween_) : nullptr) edit(*t, *m->FindSetup(tween_));
  return *this;
}

TweenBuilder& TweenBuilder::SetEase(Ease ease, float amount, float period) {
  return Edit([&](State& t, Setup&) {
    t.ease = ease;
    t.easeAmount = amount;
    t.easePeriod = period;
  });
}

TweenBuilder& TweenBuilder::SetDelay(double seconds) {
  // Written so that NaN ends up as 0 along with negative values.
  return Edit([&](State& t, Setup&) { t.delay = seconds > 0.0 ? seconds : 0.0; });
}

TweenBuilder& TweenBuilder::SetLoops(int count, LoopType type) {
  return Edit([&](State& t, Setup&) {
    t.loops = count < 0 ? -1 : std::max(1, count);
    t.loopType = type;
  });
}

TweenBuilder& TweenBuilder::SetRelative(bool relative) {
  return Edit([&](State&, Setup& s) { s.relative = relative; });
}

TweenBuilder& TweenBuilder::SetUnscaledTime(bool unscaled) {
  return Edit([&](State& t, Setup&) { t.unscaled = unscaled; });
}

TweenBuilder& TweenBuilder::From(float value) {
  return Edit([&](State& t, Setup& s) {
    // Single numbers travel in x, which is where the manager's Read and Write look for them.
    t.from = Vector4(value, 0.0f, 0.0f, 0.0f);
    s.hasFrom = true;
  });
}

TweenBuilder& TweenBuilder::From(const Vector3& value) {
  return Edit([&](State& t, Setup& s) {
    t.from = Vector4(value, 0.0f);
    s.hasFrom = true;
  });
}

TweenBuilder& TweenBuilder::From(const Color& value) {
  return Edit([&](State& t, Setup& s) {
    t.from = Vector4(value.r, value.g, value.b, value.a);
    s.hasFrom = true;
  });
}

TweenBuilder& TweenBuilder::Pause() {
  return Edit([&](State& t, Setup&) { t.paused = true; });
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> action) {
  return Edit([&](State&, Setup& s) { s.onComplete = std::move(action); });
}

// open_ is cleared first, so the destructor does nothing after a conversion to Tweener has already
// committed.
void TweenBuilder::Commit() {
  if (!open_) return;
  open_ = false;
  if (TweenManager* m = TweenManager::FromSerial(tween_.manager_)) m->Commit(tween_);
}

}  // namespace ghast
