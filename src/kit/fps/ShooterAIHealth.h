#pragma once

namespace ghast {

// An armed enemy's health, held by its state manager as `Health`. Weapons and zombies take it
// down through onDamage; an enemy at 0 or below is out of the fight.
struct ShooterAIHealth {
  // Health left.
  int Health = 100;

  // Not clamped: the health may go below 0.
  void onDamage(int amount);
};

}  // namespace ghast
