#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

class GhastZombieStateManager;
class Slider;

// The zombie's floating health bar: a slider under the zombie, with a canvas group on its object
// that the damage makes visible. When it first runs it registers itself with the zombie above
// it and fills to the zombie's health; every frame it faces the main camera.
class Healthbar : public Behaviour {
 public:
  // Seconds the slider takes to follow a hit.
  float lerpDuration = 0.2f;
  // None: the slider on the bar's own object.
  Ref<Slider> healthSlider;

  // Started by the damage: shows the bar and moves the slider towards the remaining health;
  // once the zombie has no health left, the bar goes.
  Routine LerpSlider();

  void Start() override;
  void Update() override;

 private:
  // The zombie whose health the bar shows.
  Ref<GhastZombieStateManager> _stateManager;
  Ref<SceneObject> mainCamera;
};

}  // namespace ghast
