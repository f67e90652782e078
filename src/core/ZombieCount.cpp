/*
 * Keeps the first live counter as Instance and destroys later duplicates.
 */
#include "core/ZombieCount.h"

#include "platform/reflection/Registration.h"

namespace ghast {

void ZombieCount::OnCreate() {
  if (Instance && Instance.get() != this) {
    world().DestroyNow(&sceneObject());
    // After DestroyNow this object must not be touched; Instance keeps the earlier one.
    return;
  }
  Instance = this;
}

GHAST_REGISTER_COMPONENT(ZombieCount) {
  type.Method("AddZombieCount", &ZombieCount::AddZombieCount);
  type.Method("Reset", &ZombieCount::Reset);
}

}  // namespace ghast
