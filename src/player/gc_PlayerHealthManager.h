#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace ghast {

// The player's health display in the HUD: a health bar that follows the health and a damage
// bar behind it that trails after each hit. It also fades the play HUD (health and ammunition,
// crosshair, aim vignette, on-screen controls) out at the end of a level and in again.
class gc_PlayerHealthManager : public Behaviour {
 public:
  static inline Ref<gc_PlayerHealthManager> Instance;

  int currentHealth = 0;  // what the bars aim at
  int maximumHealth = 0;
  float damageLerpDuration = 0.2f;
  // Unless set in the scene, the images of the objects named "HealthSlider" and "DamageSlider",
  // found at creation.
  Ref<Image> HealthSlider;
  Ref<Image> DamageSlider;

  // The player is set up: both bars empty, then filling over 3 s after half a second.
  void Initialize(int maxHealth, int currHealth);
  // A hit (or death): the health bar drops to the new value, the damage bar follows it.
  void LerpSliders(int newHealth);
  // Blends the health bar toward currentHealth over 3 s (after half a second with `delay`),
  // then sets the damage bar to match.
  Routine LerpHealthSlider(bool delay);
  // Blends the health bar toward `fillAmt` within half of damageLerpDuration, then the damage
  // bar toward the health bar within damageLerpDuration.
  Routine LerpDamageSlider(float fillAmt);
  // The level ended: fades the play HUD out and opens the game-over screen.
  void DisableUI();
  void EnableUI();
  // One fade over about a second; each frame advances one group of the list in turn.
  Routine hideUI(std::vector<Ref<CanvasGroup>> cg);
  Routine ShowUI(std::vector<Ref<CanvasGroup>> cg);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // health / maximumHealth as the bars show it; 0 while there is no maximum.
  float Fill(int health) const;
};

}  // namespace ghast
