/*
 * Registers a pool's name, template and size by name, so reflection can reach them.
 */
#include "weapons/Pool.h"

#include "platform/reflection/Registration.h"

namespace ghast {

GHAST_REGISTER_RECORD(Pool) {
  type.Field("ProjectileName", &Pool::ProjectileName);
  type.Field("ProjectileTemplate", &Pool::ProjectileTemplate);
  type.Field("PoolSize", &Pool::PoolSize);
}

}  // namespace ghast
