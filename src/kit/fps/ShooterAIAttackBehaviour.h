#pragma once

#include "platform/core/Ref.h"

namespace ghast {

class GhastZombieStateManager;

// An armed enemy's attack, held by its state manager as `AttackBehaviour`: so far only the
// zombie it fights back against, which a zombie names when it first hurts the enemy.
struct ShooterAIAttackBehaviour {
  Ref<GhastZombieStateManager> Zombie;
};

}  // namespace ghast
