#pragma once

#include <vector>

#include "platform/content/Template.h"
#include "platform/core/Ref.h"
#include "platform/reflection/AssetRef.h"

namespace ghast {

class SceneObject;

// One wave of a survival level: how many zombies it has and the zombie templates (each with a
// GhastZombieStateManager on its root) they are drawn from.
struct Wave {
  int NoOfZombies = 5;
  std::vector<AssetRef<Template>> _ZombieTypes;
  // The wave's zombies, created at level start; a zombie leaves the list when it dies.
  std::vector<Ref<SceneObject>> _myZombies;
};

}  // namespace ghast
