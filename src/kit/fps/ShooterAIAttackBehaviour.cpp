/*
 * Registers the attack record with an empty field list, leaving Zombie out.
 */
#include "kit/fps/ShooterAIAttackBehaviour.h"

#include "platform/reflection/Registration.h"
#include "zombies/GhastZombieStateManager.h"

namespace ghast {

GHAST_REGISTER_RECORD(ShooterAIAttackBehaviour) {}

}  // namespace ghast
