#pragma once

#include <string>

#include "platform/reflection/DataAsset.h"

namespace ghast {

// A data asset holding one value, set by the asset's author.
class ScriptableString : public DataAsset {
 public:
  std::string value;
};

}  // namespace ghast
