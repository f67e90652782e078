#pragma once

#include "platform/reflection/DataAsset.h"

namespace ghast {

// A data asset holding one value, set by the asset's author.
class ScriptableFloat : public DataAsset {
 public:
  float value = 0.0f;
};

}  // namespace ghast
