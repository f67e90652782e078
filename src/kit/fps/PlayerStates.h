#pragma once

namespace ghast {

// The player's movement state of the current frame. The names are also matched as text by the
// head bob (BobState::headBobStateName).
enum class PlayerStates {
  Idle = 0,
  Walking = 1,
  Running = 2,
  Jumping = 3,
  Landing = 4,
  Crouching = 5
};

// "Idle", "Walking", ... as registered; "?" for a value outside the list.
const char* PlayerStatesName(PlayerStates state);

}  // namespace ghast
