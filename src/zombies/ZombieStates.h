#pragma once

namespace ghast {

// What a zombie is doing, as its state manager last chose it. `Hit` is never entered by the AI
// and has no action; `Die` is final: once dead, the state manager's step does nothing more.
enum class ZombieStates {
  Idle = 0,
  Patrolling = 1,
  Chasing = 2,
  Hit = 3,
  Attacking = 4,
  Eating = 5,
  Die = 6
};

}  // namespace ghast
