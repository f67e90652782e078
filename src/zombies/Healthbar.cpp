/*
 * Ties a slider to the health of the zombie above it. Start registers the bar and sets its range,
 * and LerpSlider, run after a hit, follows CurrentHealth and finally removes the bar of a dead
 * zombie.
 */
#include "zombies/Healthbar.h"

#include <cmath>

#include "platform/reflection/Registration.h"
#include "platform/routines/RoutineWait.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

void Healthbar::Start() {
  GhastZombieStateManager* manager = sceneObject().GetComponentInParent<GhastZombieStateManager>();
  _stateManager = manager;
  if (manager) manager->ZombieHealthStats.healthBar = this;
  mainCamera = world().FindWithTag("MainCamera");
  if (!healthSlider) healthSlider = GetComponent<Slider>();
  if (Slider* slider = healthSlider.get(); slider && manager) {
    // Must be set first, since the next line reads it back to fill the bar.
    slider->maxValue = static_cast<float>(manager->ZombieHealthStats.Health);
    slider->SetValue(slider->maxValue);
  }
}

void Healthbar::Update() {
  if (SceneObject* camera = mainCamera.get()) transform().LookAt(camera->transform().position());
}

Routine Healthbar::LerpSlider() {
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) group->alpha = 1.0f;
  // With a lerpDuration of 0 the loop is skipped, so nothing is divided by zero.
  for (float t = 0.0f; t < lerpDuration; t += world().time().deltaTime()) {
    GhastZombieStateManager* manager = _stateManager.get();
    Slider* slider = healthSlider.get();
    if (!manager || !slider) break;
    const float health = static_cast<float>(manager->ZombieHealthStats.CurrentHealth);
    // Health is read anew each frame, so a further hit is followed too. From 100 towards 60,
    // frames of 0.06 s give 100, 88, 71.2 and 61.12.
    slider->SetValue(std::lerp(slider->value(), health, Clamp01(t / lerpDuration)));
    co_await NextFrame();
  }
  // A zombie whose state manager is gone has died as a ragdoll: its bar goes as well.
  const GhastZombieStateManager* manager = _stateManager.get();
  if (!manager || manager->ZombieHealthStats.CurrentHealth < 1) world().Destroy(&sceneObject());
}

GHAST_REGISTER_COMPONENT(Healthbar) {
  type.Field("lerpDuration", &Healthbar::lerpDuration);
  type.Field("healthSlider", &Healthbar::healthSlider);
}

}  // namespace ghast
