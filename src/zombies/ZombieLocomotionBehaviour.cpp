#include "zombies/ZombieLocomotionBehaviour.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(ZombieLocomotionBehaviour) {
  type.Field("mirrorLocomotion", &ZombieLocomotionBehaviour::mirrorLocomotion);
  type.Field("useTurnOnSpot", &ZombieLocomotionBehaviour::useTurnOnSpot);
  type.Field("PatrolAngleThreshold", &ZombieLocomotionBehaviour::PatrolAngleThreshold);
  type.Field("ChaseAngleThreshold", &ZombieLocomotionBehaviour::ChaseAngleThreshold);
}

}  // namespace ghast
