#include "outcome/TimeManager.h"

#include <algorithm>
#include <limits>

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

namespace {
// The physics step at normal speed; slow motion shrinks it with the time scale so that bodies
// keep moving smoothly.
constexpr float kNormalFixedStep = 0.02f;
}  // namespace

void TimeManager::DoSlowMotion() {
  Time& time = world().time();
  time.SetTimeScale(slowDownFactor);
  time.SetFixedDeltaTime(time.timeScale() * kNormalFixedStep);
}

void TimeManager::UndoSlowMotion() { StartRoutine(UndoSlowMotionCo()); }

Routine TimeManager::UndoSlowMotionCo() {
  Time& time = world().time();
  // A length of 0 returns straight to full speed.
  const float perSecond =
      slowDownLength > 0.0f ? 1.0f / slowDownLength : std::numeric_limits<float>::infinity();
  const float raised = time.timeScale() + perSecond * time.unscaledDeltaTime();
  time.SetTimeScale(std::clamp(raised, 0.0f, 1.0f));
  time.SetFixedDeltaTime(time.timeScale() * kNormalFixedStep);
  co_await NextFrame();
}

GHAST_REGISTER_COMPONENT(TimeManager) {
  type.Field("slowDownFactor", &TimeManager::slowDownFactor);
  type.Field("slowDownLength", &TimeManager::slowDownLength);
  type.Method("DoSlowMotion", &TimeManager::DoSlowMotion);
  type.Method("UndoSlowMotion", &TimeManager::UndoSlowMotion);
}

}  // namespace ghast
