#pragma once

#include "platform/core/World.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {

// Holds an object and a data asset for scenes that want them kept; no behaviour.
class Abc : public Behaviour {
 public:
  Ref<SceneObject> go;
  Ref<DataAsset> sgo;
};

}  // namespace ghast
