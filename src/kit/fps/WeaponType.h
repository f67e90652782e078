#pragma once

namespace ghast {

// What kind of weapon a procedural weapon component moves; decides what the ammunition manager
// shows and whether a reload plays.
enum class WeaponType { Shooter = 0, Melee = 1, Throwable = 2, ThrowableItem = 3 };

}  // namespace ghast
