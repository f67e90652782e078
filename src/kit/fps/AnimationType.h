#pragma once

namespace ghast {

// How a weapon's reload plays: a procedural dip of the weapon, or a clip of its animation player.
enum class AnimationType { Procedural = 0, Animation = 1 };

}  // namespace ghast
