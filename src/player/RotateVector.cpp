/*
 * Converts the configured direction into a fixed turn once, then applies it each Update.
 */
#include "player/RotateVector.h"

#include "platform/reflection/Registration.h"

namespace ghast {

// With dir (0, 1, 0), speed 2500 and a 0.02 s frame, dir becomes (0, 50, 0).
void RotateVector::Start() {
  dir = dir * rotationSpeed * world().time().deltaTime();
}

void RotateVector::Update() {
  transform().Rotate(dir);
}

GHAST_REGISTER_COMPONENT(RotateVector) {
  type.Field("rotationSpeed", &RotateVector::rotationSpeed);
  type.Field("dir", &RotateVector::dir);
}

}  // namespace ghast
