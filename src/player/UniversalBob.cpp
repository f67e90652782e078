/*
 * Samples one curve at two running phases to produce the head-bob offset. The phases persist
 * between calls, while each state supplies the interval and amplitudes.
 */
#include "player/UniversalBob.h"

#include "platform/core/World.h"
#include "platform/reflection/Registration.h"

namespace ghast {

void UniversalBob::Initialize() {
  curveTime = animationCurve.LastKeyTime();
}

Vector3 UniversalBob::Offset(const BobState& speed, float bob) {
  const World* world = World::Current();
  // Without a current world no time passes, so the phases hold.
  const float dt = world ? world->time().deltaTime() : 0.0f;
  // An interval of 0 would send both phases to infinity; such a state holds its phase.
  if (speed.interval != 0.0f) {
    // With dt 0.02, bob 2 and interval 1, x gains 0.04 and y 0.08.
    x += dt * bob / speed.interval;
    y += dt * bob / speed.interval * bob;
  }
  // Subtracting keeps the overshoot, so the cycle does not jump: with a length of 2, 2.03 becomes
  // 0.03.
  if (x > curveTime) x -= curveTime;
  if (y > curveTime) y -= curveTime;
  return Vector3(animationCurve.Evaluate(x) * speed.horizontalFactor,
                 animationCurve.Evaluate(y) * speed.verticalFactor, 0.0f);
}

GHAST_REGISTER_RECORD(UniversalBob) {
  type.Field("enableBobbing", &UniversalBob::enableBobbing);
  type.Field("animationCurve", &UniversalBob::animationCurve);
  type.Field("bobStates", &UniversalBob::bobStates);
  type.Field("x", &UniversalBob::x);
  type.Field("y", &UniversalBob::y);
  type.Field("curveTime", &UniversalBob::curveTime);
}

}  // namespace ghast
