/*
 * Mirrors the object once, then turns it toward the main camera every frame.
 */
#include "player/LookAtCamera.h"

#include "platform/reflection/Registration.h"
#include "platform/render/Camera.h"

namespace ghast {

void LookAtCamera::Start() {
  transform().SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
}

// Without a main camera the object keeps its last rotation.
void LookAtCamera::Update() {
  if (const Camera* camera = Camera::main(world()))
    transform().LookAt(camera->transform().position());
}

GHAST_REGISTER_COMPONENT(LookAtCamera) {}

}  // namespace ghast
