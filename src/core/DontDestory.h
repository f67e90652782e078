#pragma once

#include "platform/core/World.h"

namespace ghast {

// Makes its scene object persistent when it first runs.
class DontDestory : public Behaviour {
 public:
  void Start() override { world().MakePersistent(sceneObject()); }
};

}  // namespace ghast
