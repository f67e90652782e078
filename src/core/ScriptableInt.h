#pragma once

#include "platform/reflection/DataAsset.h"

namespace ghast {

// A data asset holding one value, set by the asset's author.
class ScriptableInt : public DataAsset {
 public:
  int value = 0;
};

}  // namespace ghast
