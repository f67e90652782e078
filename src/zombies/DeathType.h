#pragma once

namespace ghast {

// How a zombie dies: by playing a death animation, or by turning into a physics ragdoll thrown by
// an explosion impulse.
enum class DeathType { Animation = 0, Ragdoll = 1 };

}  // namespace ghast
