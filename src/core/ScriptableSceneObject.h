#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/DataAsset.h"

namespace ghast {

// A data asset holding one value, set by the asset's author.
class ScriptableSceneObject : public DataAsset {
 public:
  Ref<SceneObject> value;
};

}  // namespace ghast
