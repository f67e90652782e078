/*
 * Each call resolves its manager again from the serial and then its tween from the whole handle,
 * so a handle holds no pointer that could dangle between frames. When either step yields null, the
 * queries answer false or zero and the commands do nothing.
 */
#include "platform/tween/Tweener.h"

#include "platform/tween/TweenManager.h"

namespace ghast {

bool Tweener::IsActive() const {
  const TweenManager* m = TweenManager::FromSerial(manager_);
  return m && m->Find(*this);
}

bool Tweener::IsPlaying() const {
  const TweenManager* m = TweenManager::FromSerial(manager_);
  const TweenManager::TweenState* t = m ? m->Find(*this) : nullptr;
  return t && !t->paused;
}

void Tweener::Pause() {
  TweenManager* m = TweenManager::FromSerial(manager_);
  if (auto* t = m ? m->Find(*this) : nullptr) t->paused = true;
}

void Tweener::Play() {
  TweenManager* m = TweenManager::FromSerial(manager_);
  if (auto* t = m ? m->Find(*this) : nullptr) t->paused = false;
}

void Tweener::Goto(double seconds) {
  if (TweenManager* m = TweenManager::FromSerial(manager_)) m->Goto(*this, seconds);
}

void Tweener::Kill(bool complete) {
  if (TweenManager* m = TweenManager::FromSerial(manager_)) m->Kill(*this, complete);
}

double Tweener::Elapsed() const {
  const TweenManager* m = TweenManager::FromSerial(manager_);
  const TweenManager::TweenState* t = m ? m->Find(*this) : nullptr;
  return t ? t->elapsed : 0.0;
}

// The stored float is widened to double: a tween made with 0.1f reads back as about 0.1000000015,
// so compare with a tolerance.
double Tweener::Duration() const {
  const TweenManager* m = TweenManager::FromSerial(manager_);
  const TweenManager::TweenState* t = m ? m->Find(*this) : nullptr;
  return t ? t->duration : 0.0;
}

}  // namespace ghast
