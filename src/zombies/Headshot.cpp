/*
 * Links the sign to its zombie through ZombieHealthStats.headshot, and runs its display as two
 * chained routines that share nothing but the group's alpha.
 */
#include "zombies/Headshot.h"

#include <cmath>

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/ui/CanvasGroup.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

namespace {
constexpr float kFadeSeconds = 0.15f;
constexpr double kShownSeconds = 0.6;
}  // namespace

void Headshot::Start() {
  GhastZombieStateManager* manager = sceneObject().GetComponentInParent<GhastZombieStateManager>();
  health = manager;
  if (manager) manager->ZombieHealthStats.headshot = this;
  mainCamera = world().FindWithTag("MainCamera");
}

void Headshot::Update() {
  if (SceneObject* camera = mainCamera.get()) transform().LookAt(camera->transform().position());
}

// Fetched anew after each wait, because a pointer kept across a suspended routine could outlive
// the group.
CanvasGroup* Headshot::Group() const {
  return GetComponent<CanvasGroup>();
}

Routine Headshot::ShowHeadshot() {
  CanvasGroup* group = Group();
  if (!group) co_return;
  float a = group->alpha;
  for (float t = 0.0f; t < kFadeSeconds;) {
    // The first pass has t = 0 and sets a to 0, and later passes only scale that 0, so the sign
    // stays hidden until the jump to 1 below.
    a = std::lerp(0.0f, a, Clamp01(t / kFadeSeconds));
    t += world().time().deltaTime();
    if (!(group = Group())) co_return;
    group->alpha = a;
    co_await NextFrame();
  }
  if (!(group = Group())) co_return;
  group->alpha = 1.0f;
  co_await Wait(kShownSeconds);
  StartRoutine(HideHeadshot());
}

Routine Headshot::HideHeadshot() {
  CanvasGroup* group = Group();
  if (!group) co_return;
  float a = group->alpha;
  for (float t = 0.0f; t < kFadeSeconds;) {
    // Scales the already reduced alpha: from 1, frames of 0.04 s give 1, 0.73, 0.34 and 0.07.
    a = std::lerp(a, 0.0f, Clamp01(t / kFadeSeconds));
    t += world().time().deltaTime();
    if (!(group = Group())) co_return;
    group->alpha = a;
    co_await NextFrame();
  }
}

GHAST_REGISTER_COMPONENT(Headshot) {
  type.Field("lerpDuration", &Headshot::lerpDuration);
}

}  // namespace ghast
