#pragma once

namespace ghast {

// What the weapon in hand is doing; written by the firearm, read by the noise sensor.
enum class WeaponState { Idle = 0, Firing = 1, Reloading = 2 };

}  // namespace ghast
