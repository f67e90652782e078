#pragma once

#include "platform/core/World.h"
#include "platform/routines/Routine.h"

namespace ghast {

class CanvasGroup;
class GhastZombieStateManager;

// The floating "headshot" sign under a zombie, shown by a killing head hit. Its object carries
// the canvas group whose alpha the two routines drive. When it first runs it registers itself
// with the zombie above it; every frame it faces the main camera.
class Headshot : public Behaviour {
 public:
  float lerpDuration = 0.2f;

  // Stays hidden for 0.15 s, shows at full opacity for 0.6 s, then fades out.
  Routine ShowHeadshot();
  // Fades out over 0.15 s; the alpha ends close to 0, not forced to exactly 0.
  Routine HideHeadshot();

  void Start() override;
  void Update() override;

 private:
  CanvasGroup* Group() const;

  // The zombie whose health record the sign registered with.
  Ref<GhastZombieStateManager> health;
  Ref<SceneObject> mainCamera;
};

}  // namespace ghast
