#pragma once

#include "platform/reflection/DataAsset.h"

namespace ghast {

// A data asset holding one value, set by the asset's author.
class ScriptableBool : public DataAsset {
 public:
  bool value = false;
};

}  // namespace ghast
