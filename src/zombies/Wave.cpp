/*
 * Registers the wave's size and templates; the list of created zombies is left out.
 */
#include "zombies/Wave.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(Wave) {
  type.Field("NoOfZombies", &Wave::NoOfZombies);
  type.Field("_ZombieTypes", &Wave::_ZombieTypes);
}

}  // namespace ghast
