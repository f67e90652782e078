/*
 * Registers the armed enemy as a component, with its health and attack records as fields.
 */
#include "kit/fps/ShooterAIStateManager.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_COMPONENT(ShooterAIStateManager) {
  type.Field("Health", &ShooterAIStateManager::Health);
  type.Field("AttackBehaviour", &ShooterAIStateManager::AttackBehaviour);
}

}  // namespace ghast
