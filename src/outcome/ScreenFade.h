#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

// The win and game-over screens: found by name at creation, hidden and transparent until the
// level ends, then faded in over about a second of game time.
namespace ScreenFade {

// The screen the author named (else the active object named `name`), deactivated, with its
// canvas group's alpha at 0. Null (and an error in the log) when the level has no such object.
SceneObject* TakeHiddenScreen(World& world, SceneObject* named, const char* name,
                              const char* owner);

// Once per frame while t < 1, tested from the second frame on: alpha += (1 - alpha) * t, then
// t += the frame's game time. The first frame leaves the alpha as it is.
Routine FadeIn(Ref<SceneObject> screen);

// Switches on the blur on the object of the first camera controller of the scene.
void BlurCamera(const Behaviour* cameraController);

}  // namespace ScreenFade
}  // namespace ghast
