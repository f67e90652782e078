/*
 * Runs one endless routine that adds rotationSpeed to the y angle and then waits a frame.
 */
#include "player/SimpleRotation.h"

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"

namespace ghast {

void SimpleRotation::Start() {
  StartRoutine(Spin());
}

// At the default 3 degrees a full turn takes 120 frames. Without the wait the loop would never
// return control.
Routine SimpleRotation::Spin() {
  for (;;) {
    const Vector3 e = transform().eulerAngles();
    transform().SetEulerAngles(Vector3(e.x, e.y + rotationSpeed, e.z));
    co_await NextFrame();
  }
}

GHAST_REGISTER_COMPONENT(SimpleRotation) {
  type.Field("rotationSpeed", &SimpleRotation::rotationSpeed);
}

}  // namespace ghast
