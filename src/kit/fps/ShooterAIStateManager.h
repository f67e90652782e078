#pragma once

#include "kit/fps/ShooterAIAttackBehaviour.h"
#include "kit/fps/ShooterAIHealth.h"
#include "platform/core/World.h"

namespace ghast {

// An armed human enemy (or companion), on its root object, tagged "ShooterAI". The level has
// what zombies need of it so far: its health, which they take down, and the zombie it fights
// back against.
class ShooterAIStateManager : public Behaviour {
 public:
  ShooterAIHealth Health;
  ShooterAIAttackBehaviour AttackBehaviour;
};

}  // namespace ghast
