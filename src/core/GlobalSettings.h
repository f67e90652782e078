#pragma once

#include "core/ScriptableBool.h"
#include "core/ScriptableFloat.h"
#include "core/ScriptableInt.h"
#include "core/SingletonDataAsset.h"

namespace ghast {

// Links to the settings' single-value assets. No operation of the game reads them; the asset
// exists so that tools and later settings screens find one place that names them.
class GlobalSettings : public SingletonDataAsset<GlobalSettings> {
 public:
  Ref<ScriptableFloat> touchSensitivityScriptableFloat;
  Ref<ScriptableInt> gameQuailityVolumeScriptableInt;
  Ref<ScriptableBool> postProcessingScriptableBool;
};

}  // namespace ghast
