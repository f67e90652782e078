/*
 * Subtracts damage from an armed enemy's health without integer overflow and registers that
 * health.
 */
#include "kit/fps/ShooterAIHealth.h"

#include <algorithm>
#include <limits>

#include "platform/reflection/Registration.h"

namespace ghast {

void ShooterAIHealth::onDamage(int amount) {
  // Widened before subtracting, so a result below the int range stops at its minimum and does not
  // wrap.
  const long long left = static_cast<long long>(Health) - amount;
  Health = static_cast<int>(std::clamp<long long>(left, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

GHAST_REGISTER_RECORD(ShooterAIHealth) {
  type.Field("Health", &ShooterAIHealth::Health);
}

}  // namespace ghast
