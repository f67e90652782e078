#pragma once

#include <cstdint>

namespace ghast {

// Whether a food source is free for a zombie to claim.
enum class FoodAvailability : std::int32_t { Available = 0, UnAvailable = 1 };

}  // namespace ghast
