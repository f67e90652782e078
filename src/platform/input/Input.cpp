/*
 * Looks up the input system anew per call; null without a current world.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"

namespace ghast {

InputSystem* Input::System() {
  World* world = World::Current();
  return world ? &world->GetOrAddSystem<InputSystem>() : nullptr;
}

}  // namespace ghast
