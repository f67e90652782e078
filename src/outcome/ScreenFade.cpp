/*
 * Shared steps for the end screens: hide one at creation, fade it in later, and blur the camera.
 */
#include "outcome/ScreenFade.h"

#include "platform/core/Log.h"
#include "platform/render/BlurEffect.h"
#include "platform/routines/RoutineWait.h"
#include "platform/ui/CanvasGroup.h"

namespace ghast::ScreenFade {

SceneObject* TakeHiddenScreen(World& world, SceneObject* named, const char* name,
                              const char* owner) {
  SceneObject* screen = named ? named : world.Find(name);
  if (!screen) {
    Log::Error(std::string(owner) + ": the level has no active object named \"" + name + "\"");
    return nullptr;
  }
  screen->SetActive(false);
  if (auto* group = screen->GetComponent<CanvasGroup>()) group->alpha = 0.0f;
  return screen;
}

Routine FadeIn(Ref<SceneObject> screen) {
  float t = 0.0f;
  do {
    // Resolved again every frame because the screen can be destroyed while the routine waits.
    SceneObject* s = screen.get();
    if (!s) co_return;
    // Each frame closes a growing share of the gap to 1. With 0.25 s frames from alpha 0, the
    // values run 0, 0.25, 0.625, 0.906.
    if (auto* group = s->GetComponent<CanvasGroup>()) group->alpha += (1.0f - group->alpha) * t;
    t += s->world().time().deltaTime();
    co_await NextFrame();
  } while (t < 1.0f);
}

void BlurCamera(const Behaviour* cameraController) {
  if (!cameraController) return;
  if (auto* blur = cameraController->sceneObject().GetComponent<BlurEffect>())
    blur->SetEnabled(true);
}

}  // namespace ghast::ScreenFade
